#include "Match/Bot/Bot.h"

#include "App/Commons.h"
#include "App/GameData.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "Match/Aim/Aim.h"
#include "Match/Board/PlayerMoves.h"
#include "Match/Board/Table.h"
#include "Match/OpponentRecord.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// The opponent does one thing at a time, so one schedule serves for every step and pause.
constexpr std::string_view kNextKey = "next";
constexpr float kEveryFrame = 0;

BotLevel loadLevel() {
    log("bot start");
    const int number = BotLevel::fromShownLevel(opponent::number(keys::kBotLevel));
    log("bot level is in bot is %i", number);
    return Bot::levelOf(number);
}

float secondsOf(double seconds) {
    return static_cast<float>(seconds);
}

}  // namespace

Bot::Bot(PlayerMoves& moves, std::uint32_t seed)
    : moves(moves), board(moves.view()), level(loadLevel()), mind(level.perfectShots, seed) {
    log("striker using is in bot is %i", level.strikerUsing);
    opponent::setNumber(keys::kSelectedStriker, level.strikerUsing);
}

// The turn is decided from the table as it lies now, before anything of it is shown.
void Bot::startTurn() {
    BotBoard thought(sightOf(board));
    decided = mind.decide(thought);
    scheduleOnce(kNextKey, secondsOf(decided.breakDelaySeconds), [this] { botPlayShot(); });
}

BotLevel Bot::levelOf(int level) {
    const Dictionary* row = json::objectAt(Commons::parseJson("BotLevels.json"), level - 1);
    return {json::intField(row, "perfectShotsCount"), json::intField(row, "strikerUsing")};
}

BotBoard::Setup Bot::sightOf(const BoardView& board) {
    return {.layout = board.boardTable().physics().layout(),
            .strikerPosition = board.strikerPosition(),
            .turns = board.turnOrder(),
            .measures = board.aimGuide().measures(),
            .backshotsAllowed = GameData::getinstance()->getBackshotsAllowed(),
            .isBreakShot = board.isBreakShot()};
}

void Bot::stop() {
    unschedule(kNextKey);
    aimTurn.reset();
    if (thinking) {
        moves.returnStrikerToGhost();
        showStriker();
    }
    moves.finishPlacing();
    moves.releasePull();
}

void Bot::botPlayShot() {
    decided.kind == BotTurn::Kind::Break ? playBreak() : moveAroundAndThink();
}

void Bot::playBreak() {
    slideStriker(decided.breakSpot, secondsOf(BotTurn::kBreakSlideSeconds), true);
}

// --- Thinking ---

// The player sees the ghost stand still for as long as the search takes.
void Bot::moveAroundAndThink() {
    moves.hideStrikerBehindGhost();
    thinking = true;
    const double searching = decided.searchPauseSeconds + decided.searchSteps / BotTurn::kFramesPerSecond;
    scheduleOnce(kNextKey, secondsOf(searching), [this] {
        showStriker();
        decided.kind == BotTurn::Kind::Chosen ? playChosenShot() : rotateAllRoundAndPlayAny();
    });
}

void Bot::showStriker() {
    thinking = false;
    moves.showStriker();
}

void Bot::playChosenShot() {
    moves.returnStrikerToGhost();
    slideStriker(decided.strikerPosition, decided.slideSeconds, false);
}

// The striker is shown where the search left it.
void Bot::rotateAllRoundAndPlayAny() {
    moves.placeStriker(decided.strikerPosition);
    moveAngletoAngle();
}

// --- Playing ---

void Bot::slideStriker(Vec2 spot, float seconds, bool animated) {
    moves.slideStriker(spot, seconds, animated, [this] {
        scheduleOnce(kNextKey, secondsOf(BotTurn::kPauseSeconds), [this] { moveAngletoAngle(); });
    });
}

// Each step sets the angle that the decided turn reached at that step, so the stroke takes it exactly.
void Bot::moveAngletoAngle() {
    aimTurn.emplace(decided.targetAngle);
    moves.setAimAngle(aimTurn->aimAngle());
    moves.turnAim(0);
    schedule(kNextKey, kEveryFrame, [this](float) {
        const bool arrived = aimTurn->step();
        moves.setAimAngle(aimTurn->aimAngle());
        moves.turnAim(0);
        if (!arrived) return;
        aimTurn.reset();
        scheduleOnce(kNextKey, secondsOf(BotTurn::kPauseSeconds), [this] { calculateImpulseAndPlayShot(); });
    });
}

void Bot::calculateImpulseAndPlayShot() {
    moves.pull(decided.reading, secondsOf(BotTurn::kPullSeconds));
    scheduleOnce(kNextKey, secondsOf(BotTurn::kPullSeconds), [this] { onPowerBarAnimationComplition(); });
}

void Bot::onPowerBarAnimationComplition() {
    moves.strike(decided.reading);
}
