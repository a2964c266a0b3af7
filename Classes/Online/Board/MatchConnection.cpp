#include "Online/Board/MatchConnection.h"

#include "App/ActivityIndicatorLayer.h"
#include "App/GameData.h"
#include "App/OpenMatches.h"
#include "App/SHUtils.h"
#include "Online/Board/MatchEvents.h"
#include "Online/Board/MatchSettlement.h"
#include "Online/Board/RefereeWords.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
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
constexpr std::string_view kVerdictKey = "verdict";

constexpr float kReconnectSeconds = 5;
/// The relay keeps a room, and the claim that an opponent may have left in it, for two minutes after the last
/// player has gone, which was after our line broke. Until then coming back tells how the match ended.
constexpr float kGiveUpSeconds = 100;
constexpr float kAbsenceSeconds = 45;
constexpr float kNoTossSeconds = 20;
/// Turn timers count frames, so a slow device may honestly take far longer over its turn than ours allowed.
constexpr float kStallSeconds = 120;
/// What the relay kept for us follows the answer to a rejoin, though a lossy line may hold part of it back.
constexpr float kLastWordsSeconds = 3;
/// The referee answers within a round trip; this leaves room for a line that breaks and comes back. A claim
/// that it refused gets no answer at all.
constexpr float kVerdictSeconds = 30;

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

    ActivityIndicatorLayer::getInstance()->startActivity();
    scheduleOnce(kReconnectKey, kReconnectSeconds, [this] { reconnectServer(); });
    const bool giveUpArmed = isScheduled(kGiveUpKey);
    if (!giveUpArmed) {
        log("schedule methode ");
        scheduleOnce(kGiveUpKey, kGiveUpSeconds, [this] { notAbletoReconnectBacktoMainMenu(); });
    }
}

void MatchConnection::reconnectServer() {
    log("reconnecting the server");
    network.connect(false);
}

void MatchConnection::onSuccessfullyConnetionWithServer() {
    if (stage == Stage::Playing || stage == Stage::AwaitingVerdict) network.rejoinRoom();
}

// A verdict that was raised while we were away is among what the room kept, and comes now.
void MatchConnection::onSuccessfullyRoomJoining() {
    if (stage != Stage::Playing && stage != Stage::AwaitingVerdict) return;
    unschedule(kGiveUpKey);
    log("player rejoin the room in game play");
    // What we sent while the line was breaking goes to the room again, for the referee too: a match whose
    // start it never saw has no verdict to end it.
    board.onRejoined();
    if (stage == Stage::AwaitingVerdict) return;
    if (network.opponentPresence() == Presence::Gone) return awaitLastWords();

    channel.send(EventCode::kPlayerRejoined, flagTable());
}

void MatchConnection::onErrorInRoomJoining(int /*errorCode*/) {
    log("player not able to rejoin the room in game play");
    if (stage == Stage::Playing || stage == Stage::AwaitingVerdict) abandon();
}

// The opponent has left the room while we were away. What the room kept for us comes now: the verdict, or the
// referee's report of a stroke that decided the game, which has to roll to its end here before it counts.
void MatchConnection::awaitLastWords() {
    scheduleOnce(kLastWordsKey, kLastWordsSeconds, [this] {
        if (stage != Stage::Playing) return;
        if (board.isRolling()) return awaitLastWords();
        endWithoutOpponent();
    });
}

// The opponent has left without a word, or the room is gone: the referee's verdict tells how the match
// ended once it has one, and a room that ends with nothing decisive in it calls the match off.
void MatchConnection::endWithoutOpponent() {
    if (!board.finishDecidedGame()) abandon();
}

void MatchConnection::notAbletoReconnectBacktoMainMenu() {
    log("not able to reconnect");
    abandon();
}

// --- The opponent ---

void MatchConnection::watchOpponent() {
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

// The claim stays in the room for the referee, which grants it only when the relay has seen the opponent away
// for the whole time.
void MatchConnection::waitForOtherplayer() {
    if (!board.matchStarted()) return quit();
    // The opponent may have had all that they needed to finish the game.
    if (board.finishDecidedGame()) return;

    channel.sendLastWord(EventCode::kPlayerQuit, flagTable().put(matchevents::kClaimKey, true));
    awaitVerdict();
}

// Whether the opponent has conceded or claims the match, only the referee can say: the board plays on
// until its verdict comes.
void MatchConnection::onOpponentQuit() {
    if (stage != Stage::Playing) return;
    if (!board.matchStarted()) return abandon();
    log("the opponent says that the match is over");
}

// --- Ends ---

void MatchConnection::awaitVerdict() {
    if (stage != Stage::Playing) return;
    stage = Stage::AwaitingVerdict;
    scheduleOnce(kVerdictKey, kVerdictSeconds, [this] { abandon(); });
}

void MatchConnection::onVerdict(const relay::Table& content) {
    if (stage != Stage::Playing && stage != Stage::AwaitingVerdict) return;
    GameData& game = *GameData::getinstance();
    const std::optional<openmatches::OpenMatch> open = openmatches::find(game.openMatch);
    if (!open) return;
    const std::optional<verdict::Signed> word = verdict::read(content, open->room);
    if (!word) return;
    const verdict::Verdict& ruling = word->verdict;
    const RefereeVerdict handed =
        refereewords::handOver(*word, open->playerNr, open->seatKey, open->objectId);
    openmatches::keepVerdict(open->key(), handed);
    log("the referee's verdict: %s", handed.text.c_str());

    if (ruling.outcome == verdict::kCalledOff) {
        if (const auto told = openmatches::callOff(std::exchange(game.openMatch, {})))
            MessageBox::show(*told, "Connection lost");
        return leaveToMenu();
    }
    game.verdict = handed;
    const bool byRules = ruling.reason == verdict::Reason::Rules;
    finish();
    // A match that a player left has no rematch.
    if (!byRules) network.hangUp();
    board.onDecided(ruling.outcome, byRules, !byRules && ruling.outcome == open->playerNr);
}

void MatchConnection::quit() {
    if (stage != Stage::Playing) return;
    channel.sendLastWord(EventCode::kPlayerQuit, flagTable());
    leaveToMenu();
}

// The fee is spent, and nothing more is to come of the match.
void MatchConnection::leaveToMenu() {
    openmatches::close(std::exchange(GameData::getinstance()->openMatch, {}));
    unscheduleAll();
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

void MatchConnection::finish() {
    stage = Stage::Finished;
    unscheduleAll();
    // A reconnection that is under way must not hand the results screen a line without a room.
    if (!isInRoom()) network.hangUp();
}
