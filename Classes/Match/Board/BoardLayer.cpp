/*
 * Runs one game from the first set-up to the results screen. creatUI() builds the parts and starts
 * the first turn, a stroke or a time-out ends the aiming, update() notices when the pieces rest,
 * and the next set-up judges the turn and passes it, keeps it or ends the game. setPhase() tells
 * the parts of each step, and the methods that move the turn on test the phase first, so that a
 * late timer or a repeated call changes nothing. The aim holds `turns` by reference, so a change
 * of mover reaches it at once.
 */
#include "Match/Board/BoardLayer.h"

#include <algorithm>

#include "App/Commons.h"
#include "App/Counters.h"
#include "App/GameData.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/RecordRequest.h"
#include "App/Resources.h"
#include "App/UserData.h"
#include "Match/GamePlay.h"
#include "Match/Hud/Panel.h"
#include "Match/Hud/TimerSprite.h"
#include "Match/OpponentRecord.h"
#include "Match/WinningScene.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

// The turn flow runs on schedules, so that a subclass is free to stop the board's actions.
constexpr std::string_view kDrawAimKey = "drawAim";
constexpr std::string_view kNextTurnKey = "nextTurn";
constexpr float kDrawAimDelay = 0.1f;
constexpr float kNextTurnDelay = 1;

constexpr int kLastRoomWithPlainBoard = 3;

}  // namespace

bool BoardLayer::isSolo() const {
    // A tutorial is not solo in this sense: its turns are judged and passed like those of a match.
    return matchLayer.gameType() == GameType::Timed;
}

void BoardLayer::creatUI(const Setup& chosen) {
    setup = chosen;
    // The sides and both strikers must be known before addParts(), which asks for the mover's
    // striker picture and whether the turn is mirrored.
    turns.localSide = setup.localSide;
    turns.currentSide = setup.firstSide;
    strikerRecord = StrikerValues(StrikerCatalogue::selected());
    opponentStrikerRecord =
        StrikerValues(StrikerCatalogue::find(setup.opponentStrikerId), setup.opponentExtraSeconds);
    UserData::getInstance()->resetCurrentUserDisksPottedInGame();
    GameData::getinstance()->opponentLeftGame = false;
    log("play type is %i", static_cast<int>(matchLayer.gameType()));

    addParts();

    table->physics().world().setContactListener(lifetime(), rolling->contactListener());
    items->bullseyeButton().onClick([this] { onBullEyeClick(); });
    items->powderButton().onClick([this] { onPowderClick(); });
    observe(TimerSprite::kLeftTimerEndNotif, [this] { leftTimerCompleted(); });
    observe(TimerSprite::kRightTimerEndNotif, [this] { rightTimerCompleted(); });
    observe(kQueenCoveredNotif, [this] { commentary->queenPottedByThePlayer(); });
    scheduleUpdate();

    matchLayer.onMatchStarted(*this, scoreRoom);
    startTurn();
}

void BoardLayer::addParts() {
    const int roomId = matchLayer.roomId();
    // Room 3 still gets the plain board and room 4 the other one. A solo game keeps the plain
    // board whatever its room.
    const Table::Look look{
        .board = !isSolo() && roomId > kLastRoomWithPlainBoard ? "board2.png" : "board1.png",
        .roomLogo = format("roomlogo%i.png", roomId),
        .strikerImage = moverStriker().strikerImage};
    // The parts are built in the order in which they need each other: the aim takes the table, the
    // placement takes both, and the touch controls come last because they take the power bar as
    // well. The strips are laid out after the racks and the item buttons exist, since their sizes
    // enter the layout.
    table = std::make_unique<Table>(*this, look, isMirroredTurn());
    aim = std::make_unique<Aim>(*table, turns, !isSolo());
    placement = std::make_unique<StrikerPlacement>(*table, *aim, turns);
    rolling = std::make_unique<RollingStroke>(static_cast<RollingStroke::Delegate&>(*this), *table, turns);
    addPanels();
    commentary = std::make_unique<Commentary>(table->boardSprite(), turns, isSolo(), setup.wording);

    items = std::make_unique<MatchItems>(*this, *table, setup.itemStock);
    const StripLayout strips = layOutStrips();
    addPowerBar(strips.powerBarRoom);
    controls = std::make_unique<TouchControls>(static_cast<TouchControls::Delegate&>(*this), *table,
                                               *placement, *aim, *powerBar);
}

StripLayout BoardLayer::layOutStrips() {
    Sprite& board = table->boardSprite();
    const Rect boardBox = board.boundingBox();
    const GamePlay::Span free = matchLayer.placeBadges(boardBox);
    const StripLayout strips = StripLayout::of({.screen = size(),
                                                .board = boardBox,
                                                .rack = panels->panel(Seat::Lower).size(),
                                                .itemButton = items->bullseyeButton().size(),
                                                .bottom = free.bottom,
                                                .top = free.top});
    // The layout works in this layer's coordinates, while the racks need a height in those of the
    // board sprite, so the point goes through world space.
    panels->stand(strips.rackScale, board.toNodeSpace(toWorldSpace({0, strips.rackY})).y);
    items->place(strips);
    scoreRoom = strips.scoreRoom;
    return strips;
}

void BoardLayer::addPanels() {
    panels = std::make_unique<SidePanels>(*table, turns);
    if (isSolo()) panels->hideTimers();
}

void BoardLayer::addPowerBar(float room) {
    powerBar = make<PowerBar>();
    // On a narrow screen it would hide the opponent's timer.
    powerBar->setScale(Commons::fittingScale(room, powerBar->width(), 0.8f));
    // The box is measured after the scaling, so that the bar stands in from the edge by half of
    // its final width.
    add(powerBar, {width() - powerBar->boundingBox().width / 2, height() / 2});
}

// Needs all the parts, so it must not run before addParts(). Leaving Rolling stops the stroke, and
// leaving Aiming stops the clocks and cancels an aim line that is still waiting to be drawn.
void BoardLayer::setPhase(Phase value) {
    currentPhase = value;
    const bool playerMayAct = value == Phase::Aiming && isLocalPlayerTurn();
    controls->setEnabled(playerMayAct);
    items->offer(playerMayAct);
    if (value != Phase::Rolling) rolling->stop();
    if (value != Phase::Aiming) {
        panels->stopTimers();
        unschedule(kDrawAimKey);
    }
}

// --- The start of a turn ---

void BoardLayer::startTurn() {
    turns.resetPlayers();
    // This snapshot is what imposeResult() builds on, so it must be taken before anything in the
    // turn can pocket a disc or change a player.
    turnsAtStart = turns;
    layoutAtStart = table->layout();

    initPlayerValues();
    aim->reset();
    const BoardGeometry& geometry = table->geometry();
    // In a mirrored turn the opponent plays from the lower seat of its own board, so those points
    // are turned round for this one.
    placement->rePositionStriker(isMirroredTurn() ? geometry.mirrored(geometry.baselinePoints(Seat::Lower))
                                                  : geometry.baselinePoints(turns.moverSeat()));
    if (!isSolo()) panels->startTimer(moverStriker().turnTime);
    setPhase(Phase::Aiming);
    scheduleOnce(kDrawAimKey, kDrawAimDelay, [this] { drawLineafterReArranging(); });
}

void BoardLayer::initPlayerValues() {
    table->setStrikerImage(moverStriker().strikerImage);
    aim->aimLength = moverStriker().aimLength;
}

void BoardLayer::drawLineafterReArranging() {
    commentary->remindOfQueen();
    // A turn of 0 leaves the angle alone and traces the aim again from where the striker now
    // stands.
    aim->drawLine(0);
    onAimDrawn();
}

// --- Strikers and items ---

void BoardLayer::playerStrikerChanged() {
    strikerRecord = StrikerValues(StrikerCatalogue::selected());
    // In the opponent's turn the new record just waits: startTurn() picks it up when the player
    // moves next.
    if (isLocalPlayerTurn()) refreshStriker();
    onStrikerChanged();
}

void BoardLayer::setOpponentStriker(int strikerId) {
    opponentStrikerRecord = StrikerValues(StrikerCatalogue::find(strikerId), setup.opponentExtraSeconds);
    if (!isLocalPlayerTurn()) refreshStriker();
}

// At any other time the change waits for the next set-up.
void BoardLayer::refreshStriker() {
    if (phase() != Phase::Aiming) return;
    log("change values now");
    initPlayerValues();
    aim->drawLine(0);
}

void BoardLayer::onBullEyeClick() {
    // Asked before consume(), so a refused click costs the player nothing.
    if (!allowsItem(Item::Bullseye)) return;
    items->bullseyeButton().consume();
    activateBullseye();
    onItemUsed(Item::Bullseye);
}

void BoardLayer::activateBullseye() {
    turns.currentPlayer().bullseyeActive = true;
    items->playBullsEyePurchasedAnimation();
    // The active bullseye changes the detail of the aim, so the line is drawn again at once.
    aim->drawLine(0);
}

void BoardLayer::onPowderClick() {
    if (!allowsItem(Item::Powder)) return;
    log("turn is %i", turns.currentSide);
    log("enable powder now");
    items->usePowder();
    commentary->announcePowder();
    onItemUsed(Item::Powder);
}

// --- A player's moves, as the computer opponent makes them ---

void BoardLayer::placeStriker(Vec2 spot) {
    table->striker().setPosition(spot);
    placement->arrangeStrikerAtTouchEndWithAnimation(false);
}

void BoardLayer::slideStriker(Vec2 spot, float seconds, bool animated, std::function<void()> arrived) {
    aim->removeAllLineObjects();
    Striker& striker = table->striker();
    // The action runs after this method has returned, so the callback is copied into it. It is
    // called before the striker is arranged, while the striker still lies exactly on `spot`.
    striker.placingFactor = 1;
    striker.runAction(act::sequence(act::moveTo(seconds, spot), act::call([this, animated, arrived] {
                                        arrived();
                                        placement->arrangeStrikerAtTouchEndWithAnimation(animated);
                                    })));
}

void BoardLayer::letGoStriker(std::optional<Vec2> point) {
    if (point) placement->putDown(*point);
    placement->arrangeStrikerAtTouchEndWithAnimation(true);
}

void BoardLayer::hideStrikerBehindGhost() {
    table->ghostStriker().setPosition(table->striker().position());
    table->ghostStriker().setVisible(true);
    table->striker().setVisible(false);
}

void BoardLayer::showStriker() {
    table->ghostStriker().setVisible(false);
    table->striker().setVisible(true);
}

void BoardLayer::returnStrikerToGhost() {
    table->striker().setPosition(table->ghostStriker().position());
}

// --- The stroke ---

void BoardLayer::powerBarTouchEnded() {
    strike(powerBar->reading());
}

void BoardLayer::strike(float reading) {
    if (phase() != Phase::Aiming || reading == PowerBar::kNoPull) return;
    // The placement must end and the table settle before commit(), because the stroke is computed
    // from the striker's final position.
    placement->finish();
    table->settle();
    playShotsWithImpulse(
        aim->commit(reading, moverStriker().shotPower, isLocalPlayerTurn() && items->powderActive()));
}

void BoardLayer::playShotsWithImpulse(const Stroke& stroke) {
    beforeStroke(stroke);
    // A stroke may follow a time-out that has already scheduled the next turn. Left in place, that
    // schedule would set up a new turn while the pieces roll.
    unschedule(kNextTurnKey);
    placement->putDown(stroke.strikerPosition);
    standForStroke(table->physics(), stroke.strikerPosition);
    table->settle();
    aim->removeAllLineObjects();
    breakToPlay = false;

    // Powder takes precedence over the break: a powdered stroke in the first turn gets
    // Damping::Powder.
    const Damping damping = stroke.powder   ? Damping::Powder
                            : isFirstTurn() ? Damping::Break
                                            : Damping::Normal;
    table->physics().applyDamping(damping);
    // Recorded after the table has settled and before the impulse, so that the layout is the one
    // the stroke starts from.
    played = {.layout = table->layout(),
              .turns = turns,
              .stroke = stroke,
              .damping = damping,
              .mirrored = isMirroredTurn()};
    setPhase(Phase::Rolling);
    rolling->start(stroke.impulse, stroke.prediction);
}

void BoardLayer::onDiskPotted() {
    commentary->announceColour();
    panels->refresh();
    countPottedDisks(1);
}

void BoardLayer::stepTable(float seconds, int count) {
    // A game can end while pieces still roll, and they are then moved on until they rest. The
    // table is tested because the phase can also be Over before the board was built.
    const bool rollingOn = phase() == Phase::Over && table && !table->isAtRest();
    if (phase() == Phase::Rolling || rollingOn) table->step(seconds, count);
}

void BoardLayer::update(float /*seconds*/) {
    if (phase() == Phase::Aiming) placement->showPassingOverDiscs();
    if (phase() != Phase::Rolling || !table->isAtRest()) return;
    table->settle();
    Player& mover = turns.currentPlayer();
    if (Rules::correctDiskArePotted(mover, mover.pottedThisTurn)) notifications().post(kQueenCoveredNotif);
    Rules::checkForFinalDisks(mover, turns.otherPlayer(), mover.pottedThisTurn);
    // The phase must change before onTurnPlayed(), because scheduleNextTurn() ignores calls in any
    // other phase. It also keeps the next frame from ending the same turn again.
    setPhase(Phase::BetweenTurns);
    onTurnPlayed();
}

void BoardLayer::turnTimerCompleted(bool opponents) {
    onTimerRanOut(opponents);
    // A clock that runs out during a stroke does not cut it short; the turn then ends when the
    // pieces rest.
    if (phase() != Phase::Aiming) return;
    setPhase(Phase::BetweenTurns);
    onTurnPlayed();
}

bool BoardLayer::imposeResult(const TurnResult& result) {
    if (phase() == Phase::Over || !result.canFollow(layoutAtStart, table->geometry())) return false;
    // Read before anything below changes the table, because it is the record of what happened on
    // this device.
    const TurnResult own = turnResult();
    const bool alreadyJudged = phase() == Phase::BetweenTurns && own.potted == result.potted &&
                               own.foul == result.foul && own.strokeVoid == result.strokeVoid;

    setPhase(Phase::BetweenTurns);
    // Until its next set-up the striker stays where the replay left it, which may be on top of a disc.
    table->striker().body().setEnabled(false);
    table->setLayout(result.applyTo(layoutAtStart));
    table->settle();
    if (!alreadyJudged) {
        // The result is applied to the state at the start of the turn, not to the present one, so
        // nothing that was judged here is counted twice.
        turns = result.applyTo(turnsAtStart);
        if (turns.currentPlayer().queenCovered && !turnsAtStart.currentPlayer().queenCovered)
            notifications().post(kQueenCoveredNotif);
        commentary->announceColour();
        panels->refresh();
        // Only the difference is added, as onDiskPotted() has already counted the local ones. Two
        // pocketed in the result against one here adds 1; one against two takes 1 away.
        countPottedDisks(static_cast<int>(std::ssize(result.potted) - std::ssize(own.potted)));
    }
    return true;
}

// --- The end of a turn ---

void BoardLayer::scheduleNextTurn() {
    if (phase() != Phase::BetweenTurns || isScheduled(kNextTurnKey)) return;
    scheduleOnce(kNextTurnKey, kNextTurnDelay, [this] { reArrangeStriker(); });
}

void BoardLayer::reArrangeStriker() {
    beforeNextTurn();
    setUpNextTurn();
    afterNextTurn();
}

void BoardLayer::setUpNextTurn() {
    // Keeps a set-up that is still scheduled from following this one.
    unschedule(kNextTurnKey);
    if (isSolo()) {
        items->wearPowder();
    } else {
        commentary->announceCombo();
        checkFoulsAndPunish();
        // The verdict may have ended the game, and a new turn would bring the phase back from Over
        // to Aiming.
        if (phase() == Phase::Over) return;
    }
    ++turnCount;
    startTurn();
}

void BoardLayer::checkFoulsAndPunish() {
    const Verdict verdict = endTurn(table->physics(), turns, isMirroredTurn());
    table->showDisks();
    commentary->announceVerdict(verdict);
    panels->refresh();

    switch (verdict.outcome) {
        case Verdict::Outcome::KeepTurn: break;
        case Verdict::Outcome::PassTurn: switchTurn(); break;
        case Verdict::Outcome::MoverWins:
        // The side is read from the optional without a test, so both winning outcomes must carry
        // one.
        case Verdict::Outcome::OtherWins: gameOverWithWinner(*verdict.winningSide(turns.currentSide)); break;
    }
}

void BoardLayer::switchTurn() {
    beforeSwitchTurn();
    // The side has not changed yet, so this asks who has just played. The sound and the vibration
    // therefore tell the player that the opponent's turn is over.
    if (isLocalPlayerTurn()) {
        items->wearPowder();
    } else {
        Commons::playSound(sounds::kTurnOver);
        Commons::vibratePhone();
    }
    turns.currentSide = Turns::otherSide(turns.currentSide);
}

// --- The end of the game ---

void BoardLayer::gameOverWithWinner(int winningSide) {
    onGameDecided(winningSide);
    endGame(winningSide);
}

void BoardLayer::endGame(int winningSide) {
    const bool won = winningSide == turns.localSide;
    GameData& game = *GameData::getinstance();
    ++(won ? game.playerScore : game.opponentScore);
    game.lastGameWinner = won ? GameData::kLocalPlayerWon : GameData::kOpponentWon;
    // The game can be decided before creatUI() has built the parts, hence the test.
    if (commentary) commentary->announceWinner(won);
    stopPlay();
    movetoWinScreen();
}

void BoardLayer::stopPlay() {
    // setPhase() would reach through null parts on a board that was not built, so the phase is
    // also set directly below.
    if (table) setPhase(Phase::Over);
    currentPhase = Phase::Over;
    unschedule(kNextTurnKey);
}

void BoardLayer::movetoWinScreen() {
    log("move to win");
    updateDiskPottedtoDataBase();
    director().replaceScene(WinningScene::createScene());
}

void BoardLayer::onMainMenuPressed() {
    stopPlay();
    updateDiskPottedtoDataBase();
    GamePlay::openMainMenu();
}

void BoardLayer::countPottedDisks(int count) {
    isLocalPlayerTurn() ? addDiskPotted(count) : addDiskPottedtoOpponentLocalDataBase(count);
}

void BoardLayer::addDiskPotted(int count) {
    UserData& user = *UserData::getInstance();
    // The count may be negative when an imposed result takes pieces back.
    user.setCurrentUserDisksPottedInGame(user.getCurrentUserDisksPottedInGame() + count);
}

// Only a real opponent has a record whose count means anything.
void BoardLayer::addDiskPottedtoOpponentLocalDataBase(int count) const {
    if (matchLayer.gameType() == GameType::Online) opponent::addToCounter(keys::kPotted, count);
}

void BoardLayer::updateDiskPottedtoDataBase() {
    UserData& user = *UserData::getInstance();
    const int potted = user.getCurrentUserDisksPottedInGame();
    if (table && matchLayer.gameType() != GameType::Tutorial && potted > 0) {
        const RecordRequest counting("pieces_potted", json::object({{"count", potted}}));
        counters::add(keys::kPotted, potted);
    }
    // The reset makes repeated calls harmless: the results screen and onExit() both lead here, and
    // the second finds 0 and records nothing. It also drops the count of a tutorial, which is not
    // recorded.
    user.resetCurrentUserDisksPottedInGame();
}

void BoardLayer::onExit() {
    updateDiskPottedtoDataBase();
}
