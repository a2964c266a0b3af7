/*
 * Drives the search by polling the relay's state each frame: connect, ask for a room, greet the
 * second player, then read what that player sends. Two things must both happen before an online
 * match is scheduled, in either order: our lookup of the opponent's record succeeds, and the
 * opponent reports the same about ours. opponentFound, opponentId, recordLoaded and opponentReady
 * hold the progress with one opponent and are reset together for another search. Subclasses decide
 * how to ask for a room and what follows a search that is given up.
 */
#include "Online/Waiting/WaitingScene.h"

#include "App/Commons.h"
#include "App/GameData.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/LanguageManager.h"
#include "App/LevelTable.h"
#include "App/Notifications.h"
#include "App/PictureDownload.h"
#include "App/Resources.h"
#include "App/SHUtils.h"
#include "App/SceneTags.h"
#include "App/Screens.h"
#include "Match/GamePlay.h"
#include "NetworkLogic/NetworkLogic.h"
#include "Online/Waiting/Introduction.h"
#include "Widgets/Labels.h"
#include "Widgets/PlayerSelectionPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/platform/Settings.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

/// From the meeting until both devices have loaded the other's record.
constexpr float kIntroductionSeconds = 10;
/// An opponent introduces itself as soon as it sees us; one that stays silent longer holds the room and
/// answers nobody. The relay counts silence against an address after three seconds.
constexpr float kAnswerSeconds = 5;
constexpr float kSecondsBeforeMatch = 5;

/// One schedule holds whatever comes next, so giving up and starting the match can never both be pending.
constexpr char kNextStep[] = "nextStep";
// Has a name of its own because it runs beside the introduction's time limit under kNextStep.
constexpr char kAwaitAnswer[] = "awaitAnswer";

}  // namespace

Scene* WaitingScene::tagged(Scene* scene) {
    scene->setTag(scenetag::kDropsChallenges);
    return scene;
}

bool WaitingScene::init() {
    GameData* match = GameData::getinstance();
    match->playerSkillLevel = LevelTable::playerLevel().number;
    log("player skill level set to %i", match->playerSkillLevel);
    match->opponentIsBot = false;
    observe<Dictionary>(notif::kUserLoaded, [this](Dictionary* user) { friendDataLoadFromParse(user); });
    // Must come before createUI(), which uses the room id and the fee for its pictures and
    // amounts.
    initVariables();
    createUI();
    scheduleUpdate();
    scheduleOnce(kNextStep, searchSeconds, [this] { giveUp(); });
    return true;
}

void WaitingScene::initVariables() {
    networkLogic = NetworkLogic::getInstance();
    networkLogic->delegate = nullptr;
    networkLogic->matchRoomId = roomId = settings().getInt(keys::kRoomId);
    GameData::getinstance()->entryFee = roomEntryFee = settings().getInt(keys::kRoomEntryFee);
    ownObjectId = SHUtils::getCurrentUserObjID();
}

void WaitingScene::createUI() {
    add(Sprite::create("playerSelectionBG.png"), centre());
    Node& container = *add(make<Node>(), {});
    container.add(Sprite::create(format("roomname%i.png", roomId)), pointAt(0.5f, 0.8f));
    container.add(PlayerSelectionPlayer::create(), pointAt(0.22f, 0.35f))->loadLocalPlayer(roomEntryFee);
    opponentCard = container.add(PlayerSelectionPlayer::create(), pointAt(0.78f, 0.35f));

    waitingLabel =
        container.add(makeLabel(LanguageManager::getString("Waiting..."), 60), opponentCard->position());
    waitingLabel->runAction(
        act::repeatForever(act::sequence(act::fadeOut(0.5f), act::delay(1), act::fadeIn(0.5f))));

    container.add(makeLabel(LanguageManager::getString("VS"), 100), pointAt(0.5f, 0.55f));
    addPrize(container);
    Commons::makeFullWidth(&container);
}

void WaitingScene::addPrize(Node& container) {
    Sprite* prizePanel = container.add(Sprite::create("coinsa_count_bg.png"), pointAt(0.5f, 0.35f));
    // Both places are worked out from the panel's width alone, whatever its height.
    const Size square{prizePanel->width(), prizePanel->width()};
    prizePanel->add(Sprite::create("playerselectionicon_coin.png"), square.centre());
    // The prize is both players' fees, so a fee of 500 shows 1000.
    const int prizeAmount = 2 * roomEntryFee;
    prizePanel->add(makeLabel(Commons::returnStringOfInt(prizeAmount), 50), square.at(0.5f, 0.2f));
}

void WaitingScene::onEnter() {
    networkLogic->delegate = this;
    // A challenge can be accepted on the results screen, with the last match's room still joined.
    networkLogic->hangUp();
}

void WaitingScene::onExit() {
    networkLogic->removeDelegate(this);
    // The download's callback uses this scene and its card, so it must not outlive them.
    imageRequest.end();
}

void WaitingScene::update(float seconds) {
    searchedSeconds += seconds;
    const State state = networkLogic->getState();
    // The exchange returns last frame's value, so seated() runs once on entering a room and again
    // after a later search finds a new one.
    const bool wasSeated = std::exchange(isSeated, state == State::InRoom);
    if (isSeated && !wasSeated) seated();
    switch (state) {
        case State::Disconnected: networkLogic->connect(false); break;
        case State::Connected:
            log("State Connected");
            requestRoom();
            break;
        case State::InRoom:
            if (!opponentFound && networkLogic->getNumberofPlayersInRoom() == 2) greetOpponent();
            // A separate test rather than an else, so that an introduction already waiting is read
            // in the same frame as the greeting.
            if (opponentFound) readIntroductions();
            break;
        default: break;
    }
}

void WaitingScene::greetOpponent() {
    log("number of players in the room %i", networkLogic->getNumberofPlayersInRoom());
    opponentFound = true;
    waitingLabel->setVisible(false);
    // Replaces the search's time limit. The number of players isn't looked at again after this, so
    // an opponent who leaves before both are ready is noticed only through a time limit.
    scheduleOnce(kNextStep, kIntroductionSeconds, [this] { giveUp(); });
    if (movesOn) {
        scheduleOnce(kAwaitAnswer, kAnswerSeconds, [this] {
            if (opponentId.empty()) searchAgain();
        });
    }
    networkLogic->sendEvent(EventCode::kOpponentId, Introduction{ownObjectId}.toTable());
    // Just one of the two devices closes the room, the one that holds number 2.
    if (networkLogic->playerNr == 2) networkLogic->closetheRoom();
}

// Any other event comes from an opponent whose board is up before ours, and stays queued for our board.
void WaitingScene::readIntroductions() {
    const auto isIntroduction = [](EventCode code) { return code == EventCode::kOpponentId; };
    while (const auto event = networkLogic->takeEvent(isIntroduction)) {
        const std::optional<Introduction> introduction = Introduction::fromTable(event->content);
        // An unreadable introduction ends the search at once, even for a scene that may move on to
        // another opponent.
        if (!introduction) return giveUp();
        // The id is taken from the first introduction only, and later ones count just for their
        // ready flag.
        if (opponentId.empty()) {
            opponentId = introduction->objectId;
            log("opp id is %s", opponentId.c_str());
            Commons::loadUserFromPraseWithID(opponentId);
        }
        // The exchange lets only the first ready message through, as a repeated one would start
        // the countdown to the match afresh.
        if (introduction->ready && !std::exchange(opponentReady, true)) startWhenBothAreReady();
    }
}

void WaitingScene::friendDataLoadFromParse(Dictionary* user) {
    // The answer to an earlier search's lookup may come late.
    if (givenUp || recordLoaded || opponentId.empty()) return;
    // The notification carries whichever user was loaded, so the record must be the current
    // opponent's.
    if (json::textField(user, keys::kObjectId) != opponentId) return;
    recordLoaded = true;
    presentOpponent(user, false);
    networkLogic->sendEvent(EventCode::kOpponentId, Introduction{ownObjectId, true}.toTable());
    startWhenBothAreReady();
    // Comes last because the match doesn't wait for the picture. Until it arrives, the card shows
    // user.png.
    loadImagewithURL(json::textField(user, keys::kImageUrl));
}

void WaitingScene::loadImagewithURL(const std::string& url) {
    downloadPicture(url, imageRequest, DownloadWait::WithBusyIndicator, [this](Texture* picture) {
        opponentCard->setFace(picture);
        GameData::getinstance()->opponentTexture = picture;
    });
}

// Otherwise the device whose lookup succeeded would pay for a match that the other never enters.
void WaitingScene::startWhenBothAreReady() {
    if (recordLoaded && opponentReady) scheduleMatch(GameType::Online);
}

void WaitingScene::presentOpponent(Dictionary* user, bool isBot) {
    Commons::playSound(sounds::kTurnOver);
    Commons::vibratePhone();
    // Shortens the name in the record itself, which GameData then shares, so the match sees the
    // short name too.
    user->setText(keys::kNickName, SHUtils::shortenName(user->text(keys::kNickName)));

    GameData* match = GameData::getinstance();
    match->opponentIsBot = isBot;
    match->opponentData = user;
    match->opponentTexture = textures().load("user.png");
    match->playerScore = match->opponentScore = 0;

    waitingLabel->setVisible(false);
    opponentCard->loadFriendWithFriendInfo(user, roomEntryFee, isBot, match->opponentTexture);
}

void WaitingScene::scheduleMatch(GameType type) {
    // Takes the place of the pending giveUp(), so the time limit can't strike during the
    // countdown.
    scheduleOnce(kNextStep, kSecondsBeforeMatch,
                 [this, type] { type == GameType::Bot ? movetoBotGamePlayer() : movetoGamePlayer(); });
}

void WaitingScene::movetoGamePlayer() {
    leaveTo(GamePlay::createScene(GameType::Online, roomId));
}

void WaitingScene::movetoBotGamePlayer() {
    leaveTo(GamePlay::createScene(GameType::Bot, roomId));
}

void WaitingScene::searchAgain() {
    unschedule(kAwaitAnswer);
    // All opponents draw on the same allowance: with 30 seconds to search and 12 spent, 18 are
    // left for the next one.
    const float secondsLeft = searchSeconds - searchedSeconds;
    if (secondsLeft <= 0) return giveUp();
    log("searching again for %.1f s", secondsLeft);
    opponentFound = recordLoaded = opponentReady = false;
    // With no id set, a late record of the opponent just left is ignored.
    opponentId.clear();
    waitingLabel->setVisible(true);
    scheduleOnce(kNextStep, secondsLeft, [this] { giveUp(); });
    // The next search begins over a new connection, once this one is closed.
    networkLogic->hangUp();
}

void WaitingScene::giveUp() {
    // Several time limits and a bad introduction can all lead here, and the flag lets
    // noOpponentFound() run only once. It is never reset, so records that arrive afterwards are
    // dropped as well.
    if (std::exchange(givenUp, true)) return;
    unscheduleUpdate();
    unschedule(kNextStep);
    unschedule(kAwaitAnswer);
    // A late picture would otherwise still replace the card's face and GameData's texture.
    imageRequest.end();
    noOpponentFound();
}

void WaitingScene::onConnectionErrorFromServer(int) {
    // Leaves straight for the menu, whatever the error code, without passing through giveUp() or
    // noOpponentFound().
    returnToMenu();
}

void WaitingScene::returnToMenu() {
    leaveTo(screens::make(Screen::MainMenu));
}

void WaitingScene::leaveTo(Scene* scene) {
    // Done before the change of scene, so that a relay error in between can't call for a second
    // one.
    networkLogic->removeDelegate(this);
    director().replaceScene(scene);
}
