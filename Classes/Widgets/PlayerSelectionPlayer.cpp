/*
 * Builds the card once with its details hidden; each load then refills the same nodes, so nothing
 * is added twice. A load runs from loadFriendWithFriendInfo(), which settles the level, to
 * addInfoToUI(), which writes the texts, reveals the details and sets the face. loadLocalPlayer()
 * enters the same path with the stored user.
 */
#include "Widgets/PlayerSelectionPlayer.h"

#include "App/Commons.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/SHUtils.h"
#include "Widgets/Labels.h"
#include "Widgets/LevelStar.h"
#include "engine/core/Log.h"
#include "engine/platform/TextureCache.h"

using namespace engine;

namespace {

constexpr char kCardPicture[] = "player_bg.png";
constexpr Color kUnknownFace{30, 40, 50};

}  // namespace

PlayerSelectionPlayer::PlayerSelectionPlayer() : ImageView(kCardPicture) {
    initUI();
}

void PlayerSelectionPlayer::initUI() {
    faceSprite = add(Sprite::create("player_mask.png"), pointAt(0.485f, 0.75f));
    // The tint marks an empty card and stays until setFace() is called.
    faceSprite->setColor(kUnknownFace);
    // The card once more: its window frames the picture.
    add(Sprite::create(kCardPicture), centre());

    // Name, stake and star share this parent, so that one call reveals them together; the face
    // stays outside it and shows from the start.
    details = add(make<Node>(), {});
    details->setVisible(false);
    nameLabel = details->add(makeLabel("", 55, 5), pointAt(0.5f, 0.43f));
    nameLabel->setMaxWidth(0.82f * width());
    coinsIcon = details->add(Sprite::create("playerselectionplayer_coins.png"), pointAt(0.5f, 0.23f));
    feeLabel = coinsIcon->add(makeLabel("", 35), coinsIcon->pointAt(0.65f, 0.5f));
    star = details->add(LevelStar::create("playerselectionstar_count.png", 1, 40), pointAt(0.25f, 0.9f));
}

void PlayerSelectionPlayer::loadFriendWithFriendInfo(const Dictionary* user, int fee, bool isBot,
                                                     Texture* face) {
    const int xp = json::intField(user, keys::kXp);
    log("xpPoints are %i", xp);
    star->setLevel(isBot ? json::intField(user, keys::kBotLevel) : Commons::calculateLevelFromXpPoints(xp));
    addInfoToUI(user, fee, face);
}

void PlayerSelectionPlayer::addInfoToUI(const Dictionary* user, int fee, Texture* face) {
    nameLabel->setText(json::textField(user, keys::kNickName));
    feeLabel->setText(Commons::returnStringOfInt(fee));
    // The fee label is a child of the icon, so hiding the icon for kNoFee also hides the "-1" just
    // written.
    coinsIcon->setVisible(fee != kNoFee);
    details->setVisible(true);
    setFace(face);
}

void PlayerSelectionPlayer::loadLocalPlayer(int fee) {
    loadFriendWithFriendInfo(SHUtils::getCurrentuser(), fee, false,
                             Commons::getInstance()->userProfileTexture);
}

void PlayerSelectionPlayer::setFace(Texture* face) {
    // White takes off the placeholder's tint, which would otherwise colour the player's picture.
    faceSprite->setColor(colors::kWhite);
    faceSprite->setTexture(face ? face : textures().load("user.png"));
}
