/*
 * Settles a finished match on entry and then handles the rematch until the player leaves. onEnter
 * records the result, builds the controls and checks for a new level; against a person it then
 * polls the rematch line in update, while against the bot it schedules a refusal. refreshControls
 * derives the state of the controls from the answers, the player's own offer and the level popup.
 * Both ways out, a new match and the main menu, go through leaveTo.
 */
#include "Match/WinningScene.h"

#include "App/Commons.h"
#include "App/Counters.h"
#include "App/GameData.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/LanguageManager.h"
#include "App/LevelTable.h"
#include "App/Notifications.h"
#include "App/RecordRequest.h"
#include "App/Resources.h"
#include "App/SHUtils.h"
#include "App/Screens.h"
#include "Match/GamePlay.h"
#include "Match/Results/MatchStatistics.h"
#include "Widgets/RewardEffects.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/MessageBox.h"

using namespace engine;

namespace {

constexpr float kBotAnswerSeconds = 2;
constexpr int kVideoCoins = 50;
constexpr float kCoinsAnimationDelay = 0.3f;

const char* statusText(RematchLine::Answer answer) {
    switch (answer) {
        case RematchLine::Answer::Wants: return "I want to play again";
        case RematchLine::Answer::Declines: return "I can't play right now";
        case RematchLine::Answer::None: break;
    }
    return "";
}

}  // namespace

Scene* WinningScene::createScene() {
    return makeSceneWith<WinningScene>();
}

WinningScene::WinningScene() : roomId(settings().getInt(keys::kRoomId)) {}

WinningScene::~WinningScene() = default;

// A match can end for two reasons in one frame, and then two screens are made. Only one of them enters, so
// this is the place to pay.
void WinningScene::onEnter() {
    const GameData& match = *GameData::getinstance();
    const bool win = match.lastGameWinner == GameData::kLocalPlayerWon;
    rematch = rematchLines().make();
    observe(notif::kVideoViewed, [this] { completeVideoViewed(); });
    log("variable inits");

    recordMatchResult();
    // Must come before the next two calls: a level popup is added to container, and
    // refreshControls uses the buttons and the label made here.
    createUI(win);
    checkForLevelUp();
    refreshControls();
    log("ui created");

    if (win) Commons::playSound(sounds::kWin);
    showWinLoostAnimation(win);
    if (match.opponentIsBot) {
        scheduleOnce("botDontWantToPlay", kBotAnswerSeconds, [this] { botDontWantToPlay(); });
    } else {
        scheduleUpdate();
    }
}

void WinningScene::onExit() {
    // On the way through leaveTo the line has already been closed, so close must bear a second
    // call.
    rematch->close();
}

void WinningScene::update(float) {
    rematch->update();
    refreshControls();
    if (isAgreed()) startMatchAgain();
}

void WinningScene::checkForLevelUp() {
    // A reference, so the assignment below updates GameData and the same level isn't announced
    // twice: going from 4 to 5 shows the popup, and the next check finds 5 >= 5.
    int& knownLevel = GameData::getinstance()->playerSkillLevel;
    const int newLevel = LevelTable::playerLevel().number;
    log("old level : %i, new level : %i", knownLevel, newLevel);
    if (knownLevel >= newLevel) return;
    knownLevel = newLevel;
    showLevelUp(newLevel);
}

void WinningScene::playLevelUpSound() {
    Commons::playSound(sounds::kItemUsed);
}

void WinningScene::onCrossPressed() {
    // Cleared before refreshControls, which keeps the buttons locked while the pointer is set.
    std::exchange(levelUpPopup, nullptr)->removeFromParent();
    refreshControls();
}

void WinningScene::onSharePressed() {
    SHUtils::shareonFB();
}

void WinningScene::onShareLevelPressed() {
    SHUtils::shareonFBLevelUpp();
}

void WinningScene::refreshControls() {
    const GameData& match = *GameData::getinstance();
    const RematchLine::Answer botAnswer =
        botDeclined ? RematchLine::Answer::Declines : RematchLine::Answer::None;
    const RematchLine::Answer answer = match.opponentIsBot ? botAnswer : rematch->opponentAnswer();
    const bool possible = answer != RematchLine::Answer::Declines && !match.opponentLeftGame;
    // With an offer made and no answer yet, the play-again button stays visible but grey and
    // disabled. Once the opponent declines, possible turns false: that button disappears and the
    // share button is no longer held back by the offer.
    const bool awaitingAnswer = possible && offered;

    // The screen already says so when the opponent left the match.
    rematchStatusText->setVisible(answer != RematchLine::Answer::None && !match.opponentLeftGame);
    rematchStatusText->setText(LanguageManager::getString(statusText(answer)));
    playAgainButton->setVisible(possible);
    backButton->setEnabled(!levelUpPopup);
    for (Button* button : {playAgainButton, shareButton}) {
        button->setEnabled(!levelUpPopup && !awaitingAnswer);
        button->picture()->setColor(awaitingAnswer ? colors::kGrey : colors::kWhite);
    }
}

void WinningScene::onPlayAgainPressed() {
    log("play again pressed");
    // Exactly the fee is enough: with a fee of 50, 49 coins are refused and 50 pass.
    if (counters::get(keys::kCoins) < GameData::getinstance()->entryFee) {
        return MessageBox::show("You do not have enough coins", "Not Enough Coins");
    }
    // The queue may hold a change of mind, which must be read before it could pass for the new match's.
    if (!GameData::getinstance()->opponentIsBot) rematch->update();
    rematch->offer();
    offered = true;
    refreshControls();
    // The opponent may have asked first, and then the offer settles it at once; otherwise update
    // notices the agreement.
    if (isAgreed()) startMatchAgain();
}

void WinningScene::botDontWantToPlay() {
    botDeclined = true;
    refreshControls();
}

void WinningScene::startMatchAgain() {
    leaveTo(GamePlay::createScene(GameType::Online, roomId));
}

void WinningScene::onViewAddPressed() {
    SHUtils::ShowFlurryEvent("ad viewed from win Screen");
    SHUtils::showAdColonyAd();
}

void WinningScene::completeVideoViewed() {
    log("video viewed winnign Scene");
    {
        // Lives just for these braces, around the change of the coin count, and is gone before the
        // animation is scheduled.
        const RecordRequest reward("free_coins", json::object({{"place", "results"}}));
        counters::add(keys::kCoins, kVideoCoins);
    }
    scheduleOnce("showCoinsAnimation", kCoinsAnimationDelay, [this] { showCoinsAnimation(); });
}

void WinningScene::showCoinsAnimation() {
    Commons::playClickSound();
    showGrowingReward(*this);
}

void WinningScene::onMainMenuPressed() {
    log("Main Menu Pressed");
    // The screen changes when leave calls back, so polling stops and offered is cleared first;
    // otherwise an answer arriving in between could still start a match.
    unscheduleUpdate();
    playAgainButton->setEnabled(false);
    offered = false;
    rematch->leave([this] { leaveTo(screens::make(Screen::MainMenu)); });
}

void WinningScene::leaveTo(Scene* scene) {
    rematch->close();
    director().replaceScene(scene);
}
