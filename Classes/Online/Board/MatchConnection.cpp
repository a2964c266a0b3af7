#include "Online/Board/MatchConnection.h"

#include "App/ActivityIndicatorLayer.h"
#include "App/Counters.h"
#include "App/GameData.h"
#include "App/Keys.h"
#include "App/OpenMatches.h"
#include "App/SHUtils.h"
#include "Online/Board/MatchEvents.h"
#include "Online/Board/MatchSettlement.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/core/WallClock.h"
#include "engine/scene/Director.h"
#include "engine/ui/MessageBox.h"

using namespace engine;
using Presence = NetworkLogic::Presence;

namespace {

constexpr std::string_view kReconnectKey = "reconnect";
constexpr std::string_view kGiveUpKey = "giveUp";
constexpr std::string_view kAbsenceKey = "absence";
constexpr std::string_view kNoTossKey = "noToss";
constexpr std::string_view kStallKey = "stall";
constexpr std::string_view kLastWordsKey = "lastWords";

constexpr float kReconnectSeconds = 5;
/// The relay keeps a room, and the claim that an opponent may have left in it, for two minutes after the last
/// player has gone, which was after our line broke. Until then coming back tells how the match ended.
constexpr float kGiveUpSeconds = 100;
constexpr float kAbsenceSeconds = 45;
/// The opponent's wait cannot be over this soon, even when they heard of the break some seconds before we
/// did.
constexpr float kBriefBreakSeconds = kAbsenceSeconds - 10;
/// A longer gap between two frames, in whole seconds, means that the game was suspended.
constexpr std::time_t kLongestFrame = 2;
constexpr float kNoTossSeconds = 20;
/// Turn timers count frames, so a slow device may honestly take far longer over its turn than ours allowed.
constexpr float kStallSeconds = 120;
/// What the relay kept for us follows the answer to a rejoin, though a lossy line may hold part of it back.
constexpr float kLastWordsSeconds = 3;

relay::Table flagTable() {
    return relay::Table().put(matchevents::kValueKey, true);
}

}  // namespace

void MatchConnection::onEnter() {
    network.delegate = this;
    // The line may have broken between two screens.
    if (!isInRoom()) abandon();
}

void MatchConnection::onExit() {
    network.removeDelegate(this);
}

// --- Our own line ---

void MatchConnection::onConnectionErrorFromServer(int errorCode) {
    if (stage == Stage::Finished) return;
    SHUtils::ShowFlurryEvent(format("game play : connection error with error Code %i", errorCode));
    if (stage == Stage::LeavingToMenu) return abandon();

    stage = Stage::Playing;
    ActivityIndicatorLayer::getInstance()->startActivity();
    scheduleOnce(kReconnectKey, kReconnectSeconds, [this] { reconnectServer(); });
    const bool giveUpArmed = isScheduled(kGiveUpKey);
    if (!giveUpArmed) {
        log("schedule methode ");
        scheduleOnce(kGiveUpKey, kGiveUpSeconds, [this] { notAbletoReconnectBacktoMainMenu(); });
        brokenAt = director().time();
    }
}

void MatchConnection::reconnectServer() {
    log("reconnecting the server");
    network.connect(false);
}

void MatchConnection::onSuccessfullyConnetionWithServer() {
    if (stage == Stage::Playing) network.rejoinRoom();
}

void MatchConnection::onSuccessfullyRoomJoining() {
    if (stage != Stage::Playing) return;
    unschedule(kGiveUpKey);
    log("player rejoin the room in game play");
    if (network.opponentPresence() == Presence::Gone) return awaitLastWords();

    channel.send(EventCode::kPlayerRejoined, flagTable());
    board.onRejoined();
}

void MatchConnection::onErrorInRoomJoining(int errorCode) {
    log("player not able to rejoin the room in game play");
    if (stage != Stage::Playing) return;
    // What the room kept tells how the match ended; the settlement reads it.
    if (errorCode == static_cast<int>(relay::Error::RoomEnded)) return abandon();
    endWithoutOpponent();
}

// The opponent has left the room while we were away. What they left for us comes now: a quit, a claim, or the
// stroke that decided the game, which has to roll to its end here before it counts.
void MatchConnection::awaitLastWords() {
    scheduleOnce(kLastWordsKey, kLastWordsSeconds, [this] {
        if (stage != Stage::Playing) return;
        if (board.isRolling()) return awaitLastWords();
        // The room would have kept a claim, so however long we were away, nobody has won by it.
        if (!board.finishDecidedGame()) endWithoutOpponent();
    });
}

// The opponent has left without a word, or the room is gone. After a brief break they cannot have won by our
// absence, so the match is called off, unless a last stroke that we have seen to its end decided it. After a
// long one, what the room kept decides, once it has ended; a room that the relay has forgotten spends the
// fee.
void MatchConnection::endWithoutOpponent() {
    const bool brief = brokenAt && director().time() - *brokenAt < kBriefBreakSeconds && !wasSuspended;
    if (!brief) return abandon();
    if (!board.finishDecidedGame()) callOff();
}

void MatchConnection::callOff() {
    log("the match is called off");
    if (const auto told = openmatches::callOff(std::exchange(GameData::getinstance()->openMatch, {})))
        MessageBox::show(*told, "Connection lost");
    leaveToMenu();
}

void MatchConnection::notAbletoReconnectBacktoMainMenu() {
    log("not able to reconnect");
    abandon();
}

// --- The opponent ---

void MatchConnection::watchOpponent() {
    const std::time_t now = wallClock().now();
    wasSuspended |= now - lastFrameAt.value_or(now) > kLongestFrame;
    lastFrameAt = now;

    if (network.getState() == State::LeavingFailed) return abandon();

    // Without a line of our own we know nothing of theirs, so every wait starts afresh after a rejoin.
    const bool watching = stage == Stage::Playing && isInRoom();
    const Presence presence = network.opponentPresence();
    if (watching && presence == Presence::Gone && !board.matchStarted()) return leaveToMenu();

    const bool silent = watching && presence == Presence::Present && board.isAwaitingOpponent();
    keepDeadline(kAbsenceKey, watching && presence != Presence::Present, kAbsenceSeconds);
    keepDeadline(kNoTossKey, silent && !board.matchStarted(), kNoTossSeconds);
    keepDeadline(kStallKey, silent && board.matchStarted(), kStallSeconds);
}

void MatchConnection::keepDeadline(std::string_view key, bool applies, float seconds) {
    if (!applies) {
        unschedule(key);
    } else if (!isScheduled(key)) {
        scheduleOnce(key, seconds, [this] { waitForOtherplayer(); });
    }
}

void MatchConnection::waitForOtherplayer() {
    if (!board.matchStarted()) return quit();
    // The opponent may have had all that they needed to finish the game, and have been paid for it.
    if (board.finishDecidedGame()) return;

    stage = Stage::Claiming;
    channel.sendLastWord(EventCode::kPlayerQuit, flagTable().put(matchevents::kClaimKey, true));
    network.leaveRoom();
}

void MatchConnection::onSuccessfullyLeftRoom() {
    // Of two claims, the one that reached the relay first has been passed on by now.
    if (stage == Stage::Claiming) board.readEvents();
    if (stage == Stage::Claiming) win();
}

// A claim that reaches us, even while our own is on its way, was there first: the relay has passed it on
// before our own could count. Two claims that cross make two losers, never two winners.
void MatchConnection::onOpponentQuit(const relay::Table& content) {
    if (stage != Stage::Playing && stage != Stage::Claiming) return;
    if (!board.matchStarted()) return abandon();
    if (!content.get<bool>(matchevents::kClaimKey).value_or(false)) return win();
    finish();
    network.hangUp();
    board.onClaimedByOpponent();
}

// --- Ends ---

void MatchConnection::quit() {
    if (stage != Stage::Playing) return;
    channel.sendLastWord(EventCode::kPlayerQuit, flagTable());
    leaveToMenu();
}

// The fee is spent, and nothing more is to come of the match.
void MatchConnection::leaveToMenu() {
    openmatches::close(std::exchange(GameData::getinstance()->openMatch, {}));
    unscheduleAll();
    brokenAt.reset();
    stage = Stage::LeavingToMenu;
    if (isInRoom()) {
        network.leaveRoom();
    } else if (network.getState() == State::Connected) {
        network.disconnect();
    } else {
        abandon();
    }
}

void MatchConnection::onDisconnectionFromServer() {
    abandon();
}

// The match is left unsettled: what the room keeps will tell how it ended, and the settlement asks after it.
void MatchConnection::abandon() {
    if (stage == Stage::Finished) return;
    finish();
    network.hangUp(true);
    const std::string match = std::exchange(GameData::getinstance()->openMatch, {});
    // Nothing has decided the match yet: the player hears of its end once the relay can tell it.
    if (openmatches::find(match)) MessageBox::show(kStillOpen, "Connection lost");
    MatchSettlement::instance().settleLater(match);
    board.onAbandoned();
}

void MatchConnection::win() {
    finish();
    network.hangUp();
    board.onOpponentForfeited();
}

void MatchConnection::finish() {
    stage = Stage::Finished;
    unscheduleAll();
    brokenAt.reset();
    // A reconnection that is under way must not hand the results screen a line without a room.
    if (!isInRoom()) network.hangUp();
}
