// What the results screen looks like.

#include <algorithm>

#include "App/Commons.h"
#include "App/GameData.h"
#include "App/LanguageManager.h"
#include "Match/WinningScene.h"
#include "Widgets/Buttons.h"
#include "Widgets/Dialog.h"
#include "Widgets/Labels.h"
#include "Widgets/PlayerSelectionPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"

using namespace engine;

namespace {

constexpr int kTextZ = 10;
constexpr int kPopupZ = 50;
// Shared by the dimming, the sound and the drop of the popup, so that they keep in step.
constexpr float kLevelUpDelay = 2;
constexpr float kLargestScale = 1.08f;
constexpr float kCardMargin = 16;

/// Of the card's height, from its bottom: below its name, in the place of the stake.
constexpr struct {
    float from;
    float to;
} kPointsRise{0.1f, 0.23f};
constexpr float kPointsWidth = 0.9f;

constexpr Color kGoldShadow{218, 165, 32};
constexpr Color kLightGreen{144, 238, 144};

constexpr char kSharePicture[] = "btn_share_win.png";
constexpr char kShareTitle[] = "Share on FaceBook";

Label* makeText(std::string_view key, float fontSize, int outline = 3) {
    return makeLabel(LanguageManager::getString(key), fontSize, outline);
}

Label* makeResultLabel(bool win) {
    Label* label = win ? makeText("You Win!", 200) : makeText("You Lose", 200, 7);
    label->setColor(win ? kGold : colors::kRed);
    if (win) label->setShadow(kGoldShadow, {-5, -5});
    return label;
}

}  // namespace

void WinningScene::createUI(bool win) {
    log("go to create ui");
    add(Sprite::create("playerSelectionBG.png"), centre());
    container = add(make<Layer>(), {});
    // Room 3 takes roomname3.png, so a room needs a picture of that name.
    Sprite* roomTitle = container->add(Sprite::create(format("roomname%i.png", roomId)), pointAt(0.5f, 0.8f));
    // The cards come first, because the buttons line up under them and the status text hangs on
    // the opponent's card.
    addCards(win);
    addButtons();
    vsText = container->add(makeText("VS", 100), centre());
    // In the place of the stake, which these cards leave free.
    rematchStatusText = opponentCard->add(makeLabel("", 40), opponentCard->pointAt(0.5f, 0.23f));
    rematchStatusText->setMaxWidth(0.84f * opponentCard->width());
    if (GameData::getinstance()->opponentLeftGame) {
        container->add(makeText("Other Player has left the game", 50), pointAt(0.5f, 0.2f), kTextZ);
    }
    Commons::makeFullWidth(container);
    for (Node* node : container->children()) {
        // Runs after the fit to the screen width, so that the scale it leaves is what gets capped
        // at 1.08.
        Commons::limitScale(node, kLargestScale);
    }
    // Measured this late because the gap between the cards depends on the scale they were given
    // just above.
    roomTitle->setScale(
        Commons::fittingScale(widthBetweenCards(), roomTitle->width(), 0, roomTitle->scaleX()));
    // Moves the centred button in from the edge by half its width: 80 wide, it gets x 40 and spans
    // 0 to 80. This waits for the scaling, which can change the width.
    backButton->setX(backButton->boundingBox().width / 2);
}

void WinningScene::addCards(bool win) {
    const GameData& match = *GameData::getinstance();
    auto* own = PlayerSelectionPlayer::create();
    own->loadLocalPlayer(PlayerSelectionPlayer::kNoFee);
    playerCard = container->add(own, pointAt(0.22f, 0.5f));

    auto* other = PlayerSelectionPlayer::create();
    other->loadFriendWithFriendInfo(match.opponentData, PlayerSelectionPlayer::kNoFee, match.opponentIsBot,
                                    match.opponentTexture);
    opponentCard = container->add(other, pointAt(0.78f, 0.5f));

    container->add(Sprite::create("text_winner_win.png"), {(win ? own : other)->x(), 0.9f * height()});
}

float WinningScene::widthBetweenCards() const {
    // With the cards' inner edges at 300 and 700 the result is 700 - 300 - 32 = 368. Both cards
    // must exist, and the result changes with their scale.
    return opponentCard->boundingBox().minX() - playerCard->boundingBox().maxX() - 2 * kCardMargin;
}

void WinningScene::addButtons() {
    const float row = 0.1f * height();
    playAgainButton =
        makeTitledButton("btn_playagain_win.png", "Play Again", 40, [this] { onPlayAgainPressed(); });
    container->add(playAgainButton, {opponentCard->x(), row});
    shareButton = container->add(makeTitledButton(kSharePicture, kShareTitle, 40, onSharePressed),
                                 {playerCard->x(), row});
    backButton = container->add(makeBackButton([this] { onMainMenuPressed(); }), pointAt(0, 0.9f));

    Button* watchVideoButton = makeButton("btnWatchVideo_small.png", [this] { onViewAddPressed(); });
    watchVideoButton->add(makeText("Free Coins", 40), watchVideoButton->pointAt(0.425f, 0.7f));
    // The 50 is written into the text, so it has to change together with kVideoCoins in
    // WinningScene.cpp.
    watchVideoButton->add(makeText("Collect 50 Coins", 27), watchVideoButton->pointAt(0.425f, 0.4f));
    container->add(watchVideoButton, {centre().x, row});
}

void WinningScene::showWinLoostAnimation(bool win) {
    Label* resultLabel = container->add(makeResultLabel(win), centre(), kTextZ);
    resultLabel->setMaxWidth(widthBetweenCards());
    resultLabel->setScale(0);
    // The label starts growing at 1 s, is full at 1.5 s and fades from 3.5 s to 4 s. The VS text
    // is timed to this: it has vanished at 1 s and comes back from 3.8 s to 4.1 s.
    resultLabel->runAction(act::sequence(act::delay(1), act::scaleTo(0.5f, 1, ease::elasticOut),
                                         act::delay(2), act::fadeOut(0.5f)));
    // It would show through between the letters.
    vsText->runAction(
        act::sequence(act::delay(0.8f), act::fadeOut(0.2f), act::delay(2.8f), act::fadeIn(0.3f)));

    const GameData& match = *GameData::getinstance();
    const int points = win ? match.winningPoints : match.losingPoints;
    // They rise into the place of the stake, which the player's card leaves free: from the top of the screen
    // they would pass over the card's level star, and above the card stands the winner's badge.
    const Rect card = playerCard->boundingBox();
    // Turns a share of the card's height into a point on its middle axis: for a card with its
    // bottom at 100 and a height of 400, 0.1 gives y 140 and 0.23 gives y 192.
    const auto onCard = [&card](float share) {
        return Vec2{card.centre().x, card.minY() + share * card.height};
    };
    Label* xpLabel = container->add(makeLabel(format("%i Experience Points", points), 40),
                                    onCard(kPointsRise.from), kTextZ);
    Commons::makeFullWidthSingle(xpLabel);
    Commons::limitScale(xpLabel, kLargestScale);
    // Divided by the scale, which the two calls above have settled: for a card 400 wide and a
    // scale of 1.08 the limit is 360 / 1.08, about 333, which is drawn as 360.
    xpLabel->setMaxWidth(kPointsWidth * card.width / xpLabel->scaleX());
    xpLabel->setColor(kLightGreen);
    xpLabel->setPlate(kTextPlate);
    // Runs beside the fade below: both end after 4 seconds, so the text has faded out as it
    // arrives.
    xpLabel->runAction(act::moveTo(4, onCard(kPointsRise.to)));
    xpLabel->runAction(act::sequence(act::delay(2), act::fadeOut(2)));
}

void WinningScene::showLevelUp(int level) {
    Dialog* popup = Dialog::create("Level Up!", format("You have been promoted to Level %i", level));
    popup->addCloseButton([this] { onCrossPressed(); });
    popup->addButton(Dialog::Slot::Middle, kSharePicture, kShareTitle, onShareLevelPressed);
    popup->dimScreenAfter(kLevelUpDelay);
    Commons::limitScale(popup, kLargestScale);
    // Set at once, although the popup waits above the screen for 2 seconds, so the refreshControls
    // that follows in onEnter already locks the buttons.
    levelUpPopup = container->add(popup, pointAt(0.5f, 2), kPopupZ);
    // The sound plays at 2 s, and the drop takes the second after it.
    popup->runAction(act::sequence(act::after(kLevelUpDelay, playLevelUpSound),
                                   act::moveTo(1, centre(), ease::bounceOut)));
    log("make multi");
}
