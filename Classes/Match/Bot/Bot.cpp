#include "Match/Bot/Bot.h"

#include <algorithm>
#include <cmath>

#include "App/Keys.h"
#include "Match/Aim/Aim.h"
#include "Match/Board/PlayerMoves.h"
#include "Match/OpponentRecord.h"
#include "carrom/aim/PhysicsCalculations.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// The opponent does one thing at a time, so one schedule serves for every step and pause.
constexpr std::string_view kNextKey = "next";
constexpr float kEveryFrame = 0;

constexpr float kPauseSeconds = 1;
constexpr float kOwnSearchPauseSeconds = 3;
constexpr float kBreakSlideSeconds = 0.3f;
constexpr float kSlideSeconds = 0.2f;
constexpr float kNoSlideWithin = 10;
constexpr float kPullSeconds = 0.5f;

constexpr float turnStep = 0.02f;
// Beyond this the way down through 0 is the shorter one.
constexpr float kLastAngleTurnedUpTo = 4.7f;

BotLevel loadLevel() {
    log("bot start");
    const int number = BotLevel::fromShownLevel(opponent::number(keys::kBotLevel));
    log("bot level is in bot is %i", number);
    return BotLevel::load(number);
}

}  // namespace

Bot::Bot(PlayerMoves& moves)
    : moves(moves), board(moves.view()), level(loadLevel()), shotPlan(level.perfectShots) {
    log("striker using is in bot is %i", level.strikerUsing);
    opponent::setNumber(keys::kSelectedStriker, level.strikerUsing);
}

void Bot::startTurn() {
    const unsigned seconds = board.isBreakShot() ? 2 + random32() % 3 : 0;
    scheduleOnce(kNextKey, static_cast<float>(seconds), [this] { botPlayShot(); });
}

void Bot::stop() {
    unschedule(kNextKey);
    if (search) {
        moves.returnStrikerToGhost();
        showStriker();
    }
    moves.finishPlacing();
    moves.releasePull();
}

void Bot::botPlayShot() {
    board.isBreakShot() ? playBreak() : moveAroundAndThink();
}

void Bot::playBreak() {
    slideStriker(ShotSearch::randomSpot(board), kBreakSlideSeconds, true, [this] { decideDisk(); });
}

void Bot::decideDisk() {
    const std::span<const Disk* const> pieces = board.pieces();
    aimAt(*pieces[random32() % pieces.size()]);
}

// --- Thinking ---

// The player sees the ghost stand still while the hidden striker tries its places.
void Bot::moveAroundAndThink() {
    moves.hideStrikerBehindGhost();

    const bool perfect = shotPlan.draw();
    search.emplace(moves, shotPlan, perfect);
    scheduleOnce(kNextKey, perfect ? 0 : kOwnSearchPauseSeconds, [this] { searchEveryFrame(); });
}

void Bot::searchEveryFrame() {
    schedule(kNextKey, kEveryFrame, [this](float) {
        if (search->step()) return;
        unschedule(kNextKey);
        const std::optional<Shot> shot = search->chosenShot();
        showStriker();
        shot ? playChosenShot(*shot) : rotateAllRoundAndPlayAny();
    });
}

void Bot::showStriker() {
    search.reset();
    moves.showStriker();
}

void Bot::playChosenShot(const Shot& shot) {
    const Vec2 start = board.ghostPosition();
    moves.returnStrikerToGhost();
    const float seconds = std::abs(shot.strikerPosition.x - start.x) <= kNoSlideWithin ? 0 : kSlideSeconds;
    slideStriker(shot.strikerPosition, seconds, false, [this, shot] { moveAngletoAngle(shot.angle); });
}

void Bot::rotateAllRoundAndPlayAny() {
    log("play any in");
    decideOwnDisk();
}

void Bot::decideOwnDisk() {
    const DiskType colour = board.turnOrder().currentPlayer().colour;
    const std::span<const Disk* const> pieces = board.pieces();
    const auto own = std::ranges::find_if(
        pieces, [colour](const Disk* disk) { return disk->diskType == colour || disk->piece().isQueen(); });
    aimAt(own != pieces.end() ? **own : *pieces.back());
}

// --- Playing ---

void Bot::slideStriker(Vec2 spot, float seconds, bool animated, const std::function<void()>& then) {
    moves.slideStriker(spot, seconds, animated,
                       [this, then] { scheduleOnce(kNextKey, kPauseSeconds, then); });
}

void Bot::aimAt(const Disk& disk) {
    const double angle = PhysicsCalculations::calculateAngle(disk.position(), board.strikerPosition());
    moveAngletoAngle(static_cast<float>(angle));
}

void Bot::moveAngletoAngle(float target) {
    targetAngle = std::abs(target);
    wrappedThroughZero = false;
    moves.setAimAngle(Aim::upperAimStart);
    moves.turnAim(0);

    const bool right = targetAngle > Aim::upperAimStart && targetAngle <= kLastAngleTurnedUpTo;
    schedule(kNextKey, kEveryFrame, [this, right](float) {
        if (!(right ? moveAngleToRight() : moveAngleToLeft())) return;
        moves.setAimAngle(targetAngle);
        moves.turnAim(0);
        scheduleOnce(kNextKey, kPauseSeconds, [this] { calculateImpulseAndPlayShot(); });
    });
}

// These two turn the aim one step, and answer whether it has arrived.
bool Bot::moveAngleToRight() {
    moves.turnAim(turnStep);
    return board.aimAngle() >= targetAngle;
}

bool Bot::moveAngleToLeft() {
    moves.turnAim(-turnStep);
    if (targetAngle < Aim::upperAimStart) return board.aimAngle() <= targetAngle;
    if (board.aimAngle() <= 0) {
        moves.setAimAngle(2 * std::numbers::pi_v<float>);
        wrappedThroughZero = true;
    }
    return wrappedThroughZero && board.aimAngle() <= targetAngle;
}

// The power bar is read from the top, so the lower the level the harder the stroke.
void Bot::calculateImpulseAndPlayShot() {
    unsigned powerLevel = 0;
    if (board.isBreakShot()) {
        powerLevel = random32() & 3;
    } else if (AimPrediction::isSet(board.aimPrediction().strikerAngles[0])) {
        powerLevel = random32() & 1;
    } else {
        powerLevel = 3 + random32() % 3;
    }
    const float reading = static_cast<float>(powerLevel) / 10;
    moves.pull(reading, kPullSeconds);
    scheduleOnce(kNextKey, kPullSeconds, [this, reading] { onPowerBarAnimationComplition(reading); });
}

void Bot::onPowerBarAnimationComplition(float reading) {
    moves.strike(reading);
}
