/*
 * Builds the children of a ranking row once and refills them as the table scrolls.
 * loadRowWithPlayerInfoAtIndex creates and fills them; updateRowWithPlayerInfoAtIndex just
 * refills, so it needs a row that has been loaded before. A tap on the picture posts the user of
 * the latest fill.
 */
#include "Menus/LeaderBoard/LeaderBoardRow.h"

#include <algorithm>

#include "App/Commons.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/LanguageManager.h"
#include "Popups/Profile/PlayerName.h"
#include "Widgets/Labels.h"
#include "Widgets/LevelStar.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Strings.h"
#include "engine/platform/TextureCache.h"

using namespace engine;

namespace {

constexpr char kPlaceholderPicture[] = "profilepic.png";
constexpr int kPictureTag = 90;
/// A larger value would not be legible, and no honest game reaches it.
constexpr double kMaxValue = 999'999'999'999;

// Fractions of the row's width.
constexpr float kRankWidth = 0.06f;
// From its start at 0.3 the name reaches 0.76 at most, short of the middle of the coin at 0.81.
constexpr float kNameWidth = 0.46f;
constexpr float kValueRight = 0.98f;

}  // namespace

LeaderBoardRow::LeaderBoardRow(std::string_view background, bool winStreakMode)
    : ImageView(background), winStreakMode(winStreakMode) {}

void LeaderBoardRow::loadRowWithPlayerInfoAtIndex(Dictionary* user, int index, Texture* picture) {
    addControllsofChallangeFriendRowWith();
    UpdateRow(user, index, picture);
}

void LeaderBoardRow::updateRowWithPlayerInfoAtIndex(Dictionary* user, int index) {
    log("LeaderBoardRow::UpdateRow: rank %d", index + 1);
    // Without a picture UpdateRow sets the placeholder, so a reused row doesn't keep the face of
    // the player it showed before.
    UpdateRow(user, index, nullptr);
}

void LeaderBoardRow::addControllsofChallangeFriendRowWith() {
    rankLabel = add(makeLabel("", 30), pointAt(0.05f, 0.5f));
    rankLabel->setMaxWidth(kRankWidth * width());

    pictureImage = add(ImageView::create(kPlaceholderPicture), pointAt(0.15f, 0.5f));
    pictureImage->setTag(kPictureTag);
    pictureImage->onTouch([this](TouchPhase phase) { onImageTapped(phase); });

    levelStar = add(LevelStar::create("friend_star.png", 1, 30), pointAt(0.245f, 0.5f));

    nameLabel = add(makeLeftLabel("", 50), pointAt(0.3f, 0.5f));
    nameLabel->setCutWidth(kNameWidth * width());

    addValue();
}

void LeaderBoardRow::addValue() {
    if (winStreakMode) {
        add(makeLabel(LanguageManager::getString("W/Streak:"), 25), pointAt(0.83f, 0.5f));
    } else {
        add(Sprite::create("friend_row_coin.png"), pointAt(0.81f, 0.5f));
    }
    const float left = winStreakMode ? 0.9f : 0.835f;
    valueLabel = add(makeLeftLabel("", 30), pointAt(left, 0.5f));
    // The room left up to 0.98: 0.08 of the row's width for a streak, 0.145 beside the coin.
    valueLabel->setMaxWidth((kValueRight - left) * width());
}

void LeaderBoardRow::UpdateRow(Dictionary* user, int index, Texture* picture) {
    // Held by a RefPtr, since a tap may come long after this call.
    playerInfoGlobal = user;
    // The tag counts from 0, while the label shows the rank from 1.
    setTag(index);
    rankLabel->setText(format("#%i", index + 1));
    pictureImage->picture()->setTexture(picture ? picture : textures().load(kPlaceholderPicture));
    levelStar->setLevel(Commons::calculateLevelFromXpPoints(json::intField(user, keys::kXp)));
    nameLabel->setText(displayName(user));

    const double value = json::doubleField(user, winStreakMode ? keys::kWinStreak : keys::kTotalWinnings);
    // A negative value shows as 0, and one above the limit as 999999999999.
    valueLabel->setText(format("%.0f", std::clamp(value, 0.0, kMaxValue)));
}

void LeaderBoardRow::onImageTapped(TouchPhase phase) {
    // Answering a single phase makes a tap post once; it is the phase that forwardTap's touchBegan
    // stands for.
    if (phase != TouchPhase::Began) return;
    log("LeaderBoardRow::onButtonPressed: Image Tapped");
    Commons::playClickSound();
    notifications().post(kShowPlayerProfile, playerInfoGlobal);
}
