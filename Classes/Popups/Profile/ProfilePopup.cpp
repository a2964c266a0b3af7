/*
 * Turns a user record into the parts that a profile popup is made of. createFrame() has to run
 * before the adding methods, because it sets the frame, picture and box on which they and the
 * subclasses put things. gamesWon() and its like only read the record and return a caption with a
 * finished text; addStatistics() looks up the caption's translation and places both.
 */
#include "Popups/Profile/ProfilePopup.h"

#include <algorithm>

#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/LanguageManager.h"
#include "Popups/Profile/PlayerName.h"
#include "Widgets/Labels.h"
#include "Widgets/PopupFrame.h"
#include "engine/core/Strings.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ListView.h"

using namespace engine;

namespace {

constexpr float kIdentityX = 0.275f;
// A little to the right of kCaptionsRight: captions end at 0.85 and values start at 0.865, so the
// two columns meet without touching.
constexpr float kValuesLeft = 0.865f;
// Shared by the id and the last statistic, which keeps both halves of the popup level at the
// bottom.
constexpr float kBottomLineY = 0.52f;
constexpr float kLineSpacing = 0.05f;
constexpr float kStatisticSize = 35;

// In design units: what is left between the picture and the statistics, and beside the statistics.
constexpr float kIdentityWidth = 640;
constexpr float kValueWidth = 170;
constexpr std::size_t kMaxIdLetters = 32;

constexpr Size kStrikerListSize{800, 170};
constexpr float kStrikerListY = 0.22f;
constexpr float kStrikerGap = 14;

// A negative number in the record counts as 0, so the texts and the division below never have to
// deal with one.
int count(const Dictionary* user, const char* key) {
    return std::max(json::intField(user, key), 0);
}

}  // namespace

ProfilePopup::Statistic ProfilePopup::gamesWon(const Dictionary* user) {
    return {"Games Won:", format("%i of %i", count(user, keys::kWins), count(user, keys::kGames))};
}

ProfilePopup::Statistic ProfilePopup::winPercentage(const Dictionary* user) {
    const int games = count(user, keys::kGames);
    // Wins above the number of games are cut to it, so the result stays within 0 to 100. The type
    // is 64 bits wide because wins * 100 could overflow an int. With 7 wins in 9 games it gives
    // 700 / 9, shown as 77; with no games the division is skipped and 0 is shown.
    const std::int64_t wins = std::min(count(user, keys::kWins), games);
    return {"Win Percentage:", format("%i %%", games == 0 ? 0 : static_cast<int>(wins * 100 / games))};
}

ProfilePopup::Statistic ProfilePopup::bestTime(const Dictionary* user) {
    const int seconds = count(user, keys::kBestTime);
    return {"Best time in single mode:", format("%i:%i", seconds / 60, seconds % 60)};
}

Sprite* ProfilePopup::makeMountedStriker(const std::string& picture) {
    Sprite* mount = Sprite::create("striker_bg.png");
    mount->add(Sprite::create(picture), mount->centre());
    return mount;
}

void ProfilePopup::createFrame(const Style& style, const Dictionary* user) {
    frame = PopupFrame::addTo(*this,
                              {.title = style.title,
                               .panel = "profile_bgbig.png",
                               .titleOutline = style.titleOutline,
                               .backdrop = false},
                              [this] { onBackPressed(); });
    picture = frame->place(Sprite::create("user.png"), 0.17f, 0.6f);
    addIdentity(style, user);

    box = frame->place(Sprite::create("profile_container.png"), 0.27f, 0.25f);
    box->add(makeLeftLabel(LanguageManager::getString(style.boxCaption), 50), box->pointAt(0.1f, 0.82f));
}

void ProfilePopup::addIdentity(const Style& style, const Dictionary* user) {
    Label* name = makeLeftLabel(displayName(user), style.nameSize, style.nameOutline);
    frame->place(name, kIdentityX, kTopLineY)->setCutWidth(kIdentityWidth);

    Label* caption = makeLeftLabel(LanguageManager::getString("Unique ID:"), 40);
    frame->place(caption, kIdentityX, kBottomLineY + kLineSpacing)->setColor(colors::kYellow);

    // The id comes from the record like the name does, so it too is made fit for one line before
    // it is shown.
    Label* id = makeLeftLabel(singleLine(json::textField(user, keys::kObjectId), kMaxIdLetters), 40);
    frame->place(id, kIdentityX, kBottomLineY)->setMaxWidth(kIdentityWidth);
}

void ProfilePopup::addStatistics(const std::vector<Statistic>& statistics) {
    // Starts one line above the first, because the loop steps down before it places. Four
    // statistics start at 0.72 and stand at 0.67, 0.62, 0.57 and 0.52; three start at 0.67 and
    // also end at 0.52. A fifth would rise above kTopLineY.
    float y = kBottomLineY + kLineSpacing * static_cast<float>(statistics.size());
    for (const Statistic& statistic : statistics) {
        y -= kLineSpacing;
        Label* caption = makeRightLabel(LanguageManager::getString(statistic.caption), kStatisticSize);
        frame->place(caption, kCaptionsRight, y)->setColor(colors::kYellow);
        frame->place(makeLeftLabel(statistic.value, kStatisticSize), kValuesLeft, y)
            ->setMaxWidth(kValueWidth);
    }
}

void ProfilePopup::addStrikerList(const std::vector<std::string>& pictures, float x) {
    ListView* list = ListView::create(kStrikerListSize, ScrollDirection::Horizontal);
    list->setAnchor({0.5f, 0.5f});
    list->setItemMargin(kStrikerGap);
    for (int position = 0; const std::string& striker : pictures) {
        Sprite* item = makeMountedStriker(striker);
        // Each item carries its place in the row as its tag, counted from 0.
        item->setTag(position++);
        list->addItem(item);
    }
    frame->place(list, x, kStrikerListY);
}
