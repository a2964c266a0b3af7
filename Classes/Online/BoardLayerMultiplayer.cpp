#include "Online/BoardLayerMultiplayer.h"

#include "App/Commons.h"
#include "App/Counters.h"
#include "App/GameData.h"
#include "App/Keys.h"
#include "App/OpenMatches.h"
#include "App/Resources.h"
#include "App/SHUtils.h"
#include "Match/OpponentRecord.h"
#include "Online/Board/Gestures.h"
#include "Online/Board/RefereeWords.h"
#include "Online/Board/StrokeLog.h"
#include "Widgets/Labels.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"

using namespace engine;
using matchevents::kValueKey;

namespace {

constexpr int kRoomCreator = 1;
constexpr float kTickSeconds = 1.0f / 180;

constexpr std::string_view kWaitingLabelKey = "showWaitingLabel";
constexpr std::string_view kReportAgainKey = "reportAgain";
/// The referee passes the turn of a mover who lets the time run out on the mover's own word, or on ours once
/// the mover's time is over by the relay's clock, which may be later than by ours: until then we say it
/// again.
constexpr float kReportAgainSeconds = 5;
constexpr float kWaitingLabelDelay = 5;
constexpr std::string_view kVerdictHoldKey = "holdVerdict";
constexpr std::string_view kLeaveKey = "leave";
/// The referee's verdict by the rules comes with its report of the deciding turn, which may still be rolling
/// here; the board shows it to its end, unless it takes longer than any stroke rolls.
constexpr float kVerdictHoldSeconds = 15;
constexpr int kWaitingLabelZ = 100;

constexpr Commentary::Wording kWording{.coversOpponent = false,
                                       .queenCovered = "Queen Covered",
                                       .nothingOwnPotted = "You have Potted the opponent disk",
                                       .localWin = "You win",
                                       .localLoss = "You Lose",
                                       .powderBanner = false};

int gamesPlayedInSeries() {
    return GameData::getinstance()->playerScore + GameData::getinstance()->opponentScore;
}

}  // namespace

BoardLayerMultiplayer::BoardLayerMultiplayer(GamePlay& matchLayer)
    : BoardLayer(matchLayer),
      m_networkLogic(*NetworkLogic::getInstance()),
      channel(m_networkLogic, gamesPlayedInSeries()),
      connection(
          make<MatchConnection>(static_cast<MatchConnection::Delegate&>(*this), m_networkLogic, channel)),
      waitingLabel(makeLabel("Just a second, opponents network is slow", 40)) {
    SHUtils::ShowFlurryEventWithTime("Multiplayer Played");
    addChild(connection);
    waitingLabel->setPlate(kTextPlate);
    add(waitingLabel, {}, kWaitingLabelZ)->setVisible(false);
    schedule("tick", kTickSeconds, [this](float) { tick(); });
}

void BoardLayerMultiplayer::onEnter() {
    showWaitingLabelSoon();
    if (m_networkLogic.playerNr != kRoomCreator) return;
    ownToss = static_cast<int>(random32() & 1);
    log("send toss Value is %i", *ownToss);
    channel.sendAndKeep(EventCode::kTossValue, relay::Table().put(kValueKey, *ownToss));
}

// --- Events ---

void BoardLayerMultiplayer::tick() {
    connection->watchOpponent();
    readEvents();
    if (phase() == Phase::Over) return;
    if (std::exchange(resendDue, false)) {
        if (isLocalPlayerTurn() && barrier.strokeInProgress) log("send impulse value when I am back");
        channel.resend();
        sendStrikerId();
    }
    if (matchStarted()) holdTimers(!connection->isInRoom());
}

void BoardLayerMultiplayer::readEvents() {
    while (phase() != Phase::Over) {
        const std::optional<TurnChannel::Event> event = channel.take();
        if (!event) return;
        handle(*event);
    }
    // The rest is the results screen's.
    while (!verdictWinner) {
        const std::optional<TurnChannel::Event> event = channel.takeVerdict();
        if (!event) return;
        onVerdict(event->content);
    }
}

void BoardLayerMultiplayer::handle(const TurnChannel::Event& event) {
    const std::optional<int> value = event.content.get<int>(kValueKey);
    switch (event.code) {
        case EventCode::kTossValue: return onTossValue(value);
        case EventCode::kPlayerQuit: return connection->onOpponentQuit();
        case EventCode::kPlayerRejoined: return onRejoined();
        case EventCode::kStrikerChanged:
            return oppStrikerDataReceived(value.value_or(StrikerCatalogue::kDefaultStriker));
        case EventCode::kSwitchTurn: return onReport(matchevents::readReport(event.content));
        case EventCode::kRefereeReport: return onRefereeReport(event.content);
        case EventCode::kVerdict: return onVerdict(event.content);
        default: return handleMoverEvent(event);
    }
}

void BoardLayerMultiplayer::handleMoverEvent(const TurnChannel::Event& event) {
    if (isLocalPlayerTurn() || barrier.strokeInProgress || barrier.refereeReported) return;

    // A stroke counts even when our copy of the mover's timer has run out: theirs may have stood still.
    if (event.code == EventCode::kImpulseValue) {
        log("BoardLayerMultiplayer::tick: kImpulseValue received");
        if (const auto stroke = matchevents::readStroke(event.content, geometry()))
            playShotsWithImpulse(*stroke);
        return;
    }
    if (phase() != Phase::Aiming) return;
    switch (event.code) {
        case EventCode::kBullsEyeUsed: return onOpponentUsedBullsEye();
        case EventCode::kPowderUsed: return onOpponentUsedPowder();
        default: return gestures::show(*this, event);
    }
}

// --- The start ---

// The joiner sends the toss back, and the creator starts only on that. Starting costs the entry fee, which
// neither should pay before the other's board is known to be there.
void BoardLayerMultiplayer::onTossValue(std::optional<int> value) {
    if (matchStarted() || !connection->isInRoom() || !value || *value < 0 || *value > 1) return;
    if (!ownToss) channel.sendAndKeep(EventCode::kTossValue, relay::Table().put(kValueKey, *value));
    startMatchWithTossValue(ownToss.value_or(*value));
}

void BoardLayerMultiplayer::startMatchWithTossValue(int toss) {
    log("BoardLayerMultiplayer::startMatchWithTossValue");
    hideWaitingLabel();
    creatUIWithTossValue(toss);
    openMatch();
    addTouchEvents();
    channel.beginTurn(turnNumber());
}

// In the frame that has paid the fee, so that the match is settled however the game stops.
void BoardLayerMultiplayer::openMatch() {
    GameData& match = *GameData::getinstance();
    const NetworkLogic::SeatTicket seat = m_networkLogic.seatTicket();
    const openmatches::OpenMatch open{.objectId = SHUtils::getCurrentUserObjID(),
                                      .server = seat.server,
                                      .room = seat.room,
                                      .playerNr = seat.playerNr,
                                      .seatKey = seat.key,
                                      .match = gamesPlayedInSeries(),
                                      .paidFee = match.paidFee,
                                      .entered = match.enteredMatch,
                                      .entryFee = match.entryFee,
                                      .winningPoints = match.winningPoints,
                                      .losingPoints = match.losingPoints,
                                      .openedAt = wallClock().now()};
    openmatches::open(open);
    match.openMatch = open.key();
}

void BoardLayerMultiplayer::creatUIWithTossValue(int toss) {
    creatUI({.localSide = ownToss ? 1 : 2,
             .firstSide = makeToss(toss),
             .opponentStrikerId = opponent::number(keys::kSelectedStriker),
             .mirrorsOpponent = true,
             .wording = kWording});
    // Not along the far cushion, where the discs that it would hide have come to rest.
    const Rect strip = geometry().textBehindNearBaseline();
    waitingLabel->setPosition(boardTable().boardSprite().toWorldSpace(strip.centre()));
    waitingLabel->setMaxWidth(strip.width);
}

int BoardLayerMultiplayer::makeToss(int toss) const {
    log("BoardLayerMultiplayer::makeToss: tossValue: %d", toss);
    log(toss == 0 ? "BoardLayerMultiplayer::makeToss: currPlayer is human"
                  : "BoardLayerMultiplayer::makeToss: currPlayer is bot");
    log("BoardLayerMultiplayer::makeToss: m_networkLogic->playerNr: %d", m_networkLogic.playerNr);
    return toss + 1;
}

// --- Strikers, items and touches ---

void BoardLayerMultiplayer::onStrikerChanged() {
    sendStrikerId();
}

void BoardLayerMultiplayer::sendStrikerId() {
    channel.send(EventCode::kStrikerChanged,
                 relay::Table().put(kValueKey, counters::get(keys::kSelectedStriker)));
}

void BoardLayerMultiplayer::oppStrikerDataReceived(int strikerId) {
    opponent::setNumber(keys::kSelectedStriker, strikerId);
    setOpponentStriker(strikerId);
}

void BoardLayerMultiplayer::onItemUsed(Item item) {
    if (item == Item::Powder) log("BoardLayerMultiplayer::onPowderClick");
    channel.send(item == Item::Bullseye ? EventCode::kBullsEyeUsed : EventCode::kPowderUsed);
}

void BoardLayerMultiplayer::onOpponentUsedBullsEye() {
    log("BoardLayerMultiplayer::onOpponentUsedBulleye");
    if (!turnOrder().currentPlayer().bullseyeActive) activateBullseye();
}

void BoardLayerMultiplayer::onOpponentUsedPowder() {
    log("BoardLayerMultiplayer::onOpponentUsedPowder");
    if (!std::exchange(barrier.opponentUsedPowder, true)) showOpponentPowder();
}

void BoardLayerMultiplayer::onTouchStep(TouchStep step, Vec2 point) {
    gestures::send(channel, *this, step, point);
}

// --- The stroke ---

void BoardLayerMultiplayer::beforeStroke(const Stroke& stroke) {
    // Whatever was reported of this turn so far was a time-out that came too early.
    barrier = {.strokeInProgress = true};
    hideWaitingLabel();
    if (isLocalPlayerTurn()) {
        logStroke(stroke, boardTable().diskPositions());
        channel.sendAndKeep(EventCode::kImpulseValue, matchevents::writeStroke(stroke, geometry()));
    }
}

void BoardLayerMultiplayer::adjustVelocityIfNeeded(float& vx, float& vy) {
    if (isLocalPlayerTurn()) return;
    vx = -vx;
    vy = -vy;
}

// --- The barrier ---

void BoardLayerMultiplayer::onTimerRanOut(bool /*opponents*/) {
    log(isLocalPlayerTurn() ? "BoardLayerMultiplayer::leftTimerCompleted"
                            : "BoardLayerMultiplayer::rightTimerCompleted");
    Commons::playSound(sounds::kTurnOver);
    Commons::vibratePhone();
}

void BoardLayerMultiplayer::onTurnPlayed() {
    sendswitchTurnEvent();
    settleToReferee();
}

void BoardLayerMultiplayer::sendswitchTurnEvent() {
    log("BoardLayerMultiplayer::sendswitchTurnEvent");
    // Whoever finds the room later, when neither board is there, learns from this whether the game is over.
    matchevents::TurnReport report{.afterStroke = barrier.strokeInProgress, .winner = decidedWinner()};
    if (isLocalPlayerTurn()) {
        report.result = turnResult();
        logPositionsSent(report.result->positions);
    }
    channel.sendAndKeep(EventCode::kSwitchTurn, matchevents::writeReport(report, geometry()));
    if (!isLocalPlayerTurn() && !report.afterStroke) {
        scheduleOnce(kReportAgainKey, kReportAgainSeconds, [this] {
            if (!barrier.refereeReported && !barrier.strokeInProgress) sendswitchTurnEvent();
        });
    }

    // From the first report of the turn, which its repeats do not put off.
    if (!std::exchange(barrier.ownSwitchSent, true)) showWaitingLabelSoon();
    switchTurnGlobalCallBack();
}

// The referee has replayed the turn itself. Its report waits for our own replay to come to rest, so that the
// player sees the stroke roll out, and then holds here whatever our replay made of it.
void BoardLayerMultiplayer::onRefereeReport(const relay::Table& content) {
    if (!matchStarted() || barrier.refereeReported) return;
    const std::optional<refereewords::Report> report =
        refereewords::readReport(content, m_networkLogic.playerNr, geometry());
    if (!report || report->mover != turnOrder().currentSide) return;
    barrier.refereeReport = report->turn;
    if (phase() != Phase::Rolling) settleToReferee();
}

void BoardLayerMultiplayer::settleToReferee() {
    const std::optional<matchevents::TurnReport> report = std::exchange(barrier.refereeReport, std::nullopt);
    if (!report) return;
    log("before check");
    if (!imposeResult(*report->result)) {
        log("the referee's report does not follow from this board's turn");
        return;
    }
    log(turnOrder().currentPlayer().fouls.isFoul() ? "there is some foul" : "there is no foul");
    log("after check");
    barrier.refereeReported = true;
    barrier.winner = report->winner;
    if (!barrier.ownSwitchSent || barrier.strokeInProgress != report->afterStroke) {
        barrier.strokeInProgress = report->afterStroke;
        sendswitchTurnEvent();
    }
    switchTurnGlobalCallBack();
    if (isScheduled(kLeaveKey) && !finishDecidedGame()) quit();
}

// The opponent's report says nothing that counts: the referee's does. It tells that the opponent's board has
// finished the turn too, so that the two boards never drift more than a turn apart.
void BoardLayerMultiplayer::onReport(const matchevents::TurnReport& report) {
    // After a stroke only the report of its replay will do, so that the opponent knows of any stroke that
    // ends the game.
    if (isLocalPlayerTurn() && report.afterStroke != barrier.strokeInProgress) return;
    barrier.otherSwitchReceived = true;
    switchTurnGlobalCallBack();
}

void BoardLayerMultiplayer::switchTurnGlobalCallBack() {
    if (!barrier.ownSwitchSent || !barrier.refereeReported || !barrier.otherSwitchReceived) return;
    log(" rearragne called from 4 ");
    scheduleNextTurn();
}

bool BoardLayerMultiplayer::isAwaitingOpponent() const {
    return !matchStarted() ||
           (barrier.ownSwitchSent && !(barrier.refereeReported && barrier.otherSwitchReceived));
}

void BoardLayerMultiplayer::beforeNextTurn() {
    log("BoardLayerMultiplayer::reArrangeStriker");
    unschedule(kReportAgainKey);
    refereesWinner = barrier.winner;
    barrier = {};
    hideWaitingLabel();
}

void BoardLayerMultiplayer::afterNextTurn() {
    channel.beginTurn(turnNumber());
    if (endedHere || phase() == Phase::Over) return;
    // The board saw the turn otherwise than the referee did, whose word holds.
    if (const std::optional<int> winner = verdictWinner ? verdictWinner : refereesWinner)
        gameOverWithWinner(*winner);
}

void BoardLayerMultiplayer::beforeSwitchTurn() {
    log("BoardLayerMultiplayer::switchTurn");
}

void BoardLayerMultiplayer::showWaitingLabelSoon() {
    scheduleOnce(kWaitingLabelKey, kWaitingLabelDelay, [this] { showWaitingLabel(); });
}

void BoardLayerMultiplayer::showWaitingLabel() {
    waitingLabel->setVisible(true);
}

void BoardLayerMultiplayer::hideWaitingLabel() {
    unschedule(kWaitingLabelKey);
    waitingLabel->setVisible(false);
}

// --- The end ---

std::optional<int> BoardLayerMultiplayer::decidedWinner() const {
    Turns trial = turnOrder();
    return Rules::judgeTurn(trial.currentPlayer(), trial.otherPlayer()).winningSide(trial.currentSide);
}

bool BoardLayerMultiplayer::finishDecidedGame() {
    if (endedHere) return true;
    if (!barrier.refereeReported || !barrier.winner) return false;
    reArrangeStriker();
    return true;
}

void BoardLayerMultiplayer::onGameDecided(int winningSide) {
    log("BoardLayerMultiplayer::gameOverWithWinner");
    endedHere = winningSide;
    m_networkLogic.closingEvents = channel.kept();
    connection->awaitVerdict();
}

// The results screen shows what the referee's verdict says, and nothing before it.
void BoardLayerMultiplayer::movetoWinScreen() {
    if (verdictWinner) showVerdict();
}

void BoardLayerMultiplayer::onVerdict(const relay::Table& content) {
    connection->onVerdict(content);
}

void BoardLayerMultiplayer::onDecided(int winnerNr, bool byRules, bool opponentLeft) {
    verdictWinner = winnerNr;
    GameData::getinstance()->opponentLeftGame = opponentLeft;
    if (endedHere) return showVerdict();
    const bool turnUnderWay = phase() == Phase::Rolling || phase() == Phase::BetweenTurns;
    if (!byRules || !turnUnderWay) return endGame(winnerNr);
    scheduleOnce(kVerdictHoldKey, kVerdictHoldSeconds, [this] {
        if (!endedHere) endGame(*verdictWinner);
    });
}

void BoardLayerMultiplayer::showVerdict() {
    unschedule(kVerdictHoldKey);
    // The board has counted the game already, as it saw it end.
    GameData& game = *GameData::getinstance();
    if (endedHere && *endedHere != *verdictWinner) {
        const bool won = *verdictWinner == turnOrder().localSide;
        --(won ? game.opponentScore : game.playerScore);
        ++(won ? game.playerScore : game.opponentScore);
        game.lastGameWinner = won ? GameData::kLocalPlayerWon : GameData::kOpponentWon;
    }
    BoardLayer::movetoWinScreen();
}

void BoardLayerMultiplayer::onMainMenuPressed() {
    // Both boards know the stroke that decided the game: leaving now would throw its result away on this one.
    if (finishDecidedGame()) return;
    // The stroke that rolls may decide it yet, and the referee has it: its word comes first, unless it is
    // long in coming.
    if (barrier.strokeInProgress && !barrier.refereeReported) {
        if (!isScheduled(kLeaveKey)) scheduleOnce(kLeaveKey, kVerdictHoldSeconds, [this] { quit(); });
        return;
    }
    quit();
}

void BoardLayerMultiplayer::quit() {
    unschedule(kLeaveKey);
    stopPlay();
    connection->quit();
}

void BoardLayerMultiplayer::onAbandoned() {
    BoardLayer::onMainMenuPressed();
}
