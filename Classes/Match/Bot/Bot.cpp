#include "Match/Bot/Bot.h"

#include <algorithm>
#include <cmath>

#include "App/Keys.h"
#include "Match/Aim/PhysicsCalculations.h"
#include "Match/Board/BoardLayer.h"
#include "Match/OpponentRecord.h"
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

Bot::Bot(BoardLayer& board) : board(board), level(loadLevel()), shotPlan(level.perfectShots) {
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
        board.table->striker().setPosition(board.table->ghostStriker().position());
        showStriker();
    }
    board.placement->finish();
    board.powerBar->reset();
}

void Bot::botPlayShot() {
    board.isBreakShot() ? playBreak() : moveAroundAndThink();
}

void Bot::playBreak() {
    slideStriker(ShotSearch::randomSpot(board), kBreakSlideSeconds, true, [this] { decideDisk(); });
}

void Bot::decideDisk() {
    const std::vector<Disk*>& pieces = board.table->pieces();
    aimAt(*pieces[random32() % pieces.size()]);
}

// --- Thinking ---

// The player sees the ghost stand still while the hidden striker tries its places.
void Bot::moveAroundAndThink() {
    Table& table = *board.table;
    table.ghostStriker().setPosition(table.striker().position());
    table.ghostStriker().setVisible(true);
    table.striker().setVisible(false);

    const bool perfect = shotPlan.draw();
    search.emplace(board, shotPlan, perfect);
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
    board.table->ghostStriker().setVisible(false);
    board.table->striker().setVisible(true);
}

void Bot::playChosenShot(const Shot& shot) {
    const Vec2 start = board.table->ghostStriker().position();
    board.table->striker().setPosition(start);
    const float seconds = std::abs(shot.strikerPosition.x - start.x) <= kNoSlideWithin ? 0 : kSlideSeconds;
    slideStriker(shot.strikerPosition, seconds, false, [this, shot] { moveAngletoAngle(shot.angle); });
}

void Bot::rotateAllRoundAndPlayAny() {
    log("play any in");
    decideOwnDisk();
}

void Bot::decideOwnDisk() {
    const DiskType colour = board.turns.currentPlayer().colour;
    const std::vector<Disk*>& pieces = board.table->pieces();
    const auto own = std::ranges::find_if(
        pieces, [colour](const Disk* disk) { return disk->diskType == colour || disk->piece().isQueen(); });
    aimAt(own != pieces.end() ? **own : *pieces.back());
}

// --- Playing ---

void Bot::slideStriker(Vec2 spot, float seconds, bool animated, const std::function<void()>& then) {
    board.aim->removeAllLineObjects();
    Striker& striker = board.table->striker();
    striker.placingFactor = 1;
    striker.runAction(act::sequence(act::moveTo(seconds, spot), act::call([this, animated, then] {
                                        scheduleOnce(kNextKey, kPauseSeconds, then);
                                        board.placement->arrangeStrikerAtTouchEndWithAnimation(animated);
                                    })));
}

void Bot::aimAt(const Disk& disk) {
    const double angle =
        PhysicsCalculations::calculateAngle(disk.position(), board.table->striker().position());
    moveAngletoAngle(static_cast<float>(angle));
}

void Bot::moveAngletoAngle(float target) {
    targetAngle = std::abs(target);
    wrappedThroughZero = false;
    board.aim->aimAngle = Aim::upperAimStart;
    board.aim->drawLine(0);

    const bool right = targetAngle > Aim::upperAimStart && targetAngle <= kLastAngleTurnedUpTo;
    schedule(kNextKey, kEveryFrame, [this, right](float) {
        if (!(right ? moveAngleToRight() : moveAngleToLeft())) return;
        board.aim->aimAngle = targetAngle;
        board.aim->drawLine(0);
        scheduleOnce(kNextKey, kPauseSeconds, [this] { calculateImpulseAndPlayShot(); });
    });
}

// These two turn the aim one step, and answer whether it has arrived.
bool Bot::moveAngleToRight() {
    board.aim->drawLine(turnStep);
    return board.aim->aimAngle >= targetAngle;
}

bool Bot::moveAngleToLeft() {
    board.aim->drawLine(-turnStep);
    float& angle = board.aim->aimAngle;
    if (targetAngle < Aim::upperAimStart) return angle <= targetAngle;
    if (angle <= 0) {
        angle = 2 * std::numbers::pi_v<float>;
        wrappedThroughZero = true;
    }
    return wrappedThroughZero && angle <= targetAngle;
}

// The power bar is read from the top, so the lower the level the harder the stroke.
void Bot::calculateImpulseAndPlayShot() {
    unsigned powerLevel = 0;
    if (board.isBreakShot()) {
        powerLevel = random32() & 3;
    } else if (AimPrediction::isSet(board.aim->prediction.strikerAngles[0])) {
        powerLevel = random32() & 1;
    } else {
        powerLevel = 3 + random32() % 3;
    }
    const float reading = static_cast<float>(powerLevel) / 10;
    board.powerBar->pullTo(reading, kPullSeconds);
    scheduleOnce(kNextKey, kPullSeconds, [this, reading] { onPowerBarAnimationComplition(reading); });
}

void Bot::onPowerBarAnimationComplition(float reading) {
    board.strike(reading);
}
