/*
 * Turns a board and a stream of chance into one complete turn. A break picks a random spot and
 * disc, while a later turn draws from the plan, runs a search to its end and aims at its choice or
 * at a fallback disc. Both paths turn the aim step by step on the board, and the power is settled
 * last because it can depend on where that aim ended. Random numbers are drawn in a fixed order,
 * so an added or moved draw shifts those after it and breaks the match with a replay.
 */
#include "carrom/bot/BotMind.h"

#include <algorithm>
#include <cmath>

#include "carrom/aim/PhysicsCalculations.h"
#include "carrom/bot/AimTurn.h"
#include "carrom/bot/BotBoard.h"
#include "carrom/bot/ShotSearch.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

constexpr unsigned kShortestBreakDelay = 2;
constexpr unsigned kBreakDelays = 3;
// Within this the striker is at the chosen spot already.
constexpr float kNoSlideWithin = 10;
// The power bar is read in tenths, from the top: the lower the level the harder the stroke.
constexpr float kTenths = 10;
constexpr unsigned kLowestPlainLevel = 3;
constexpr unsigned kPlainLevels = 3;

}  // namespace

BotTurn BotMind::decide(BotBoard& board) {
    BotTurn turn;
    board.isBreakShot() ? playBreak(board, turn) : moveAroundAndThink(board, turn);
    turn.reading = calculateImpulseAndPlayShot(board);
    return turn;
}

void BotMind::playBreak(BotBoard& board, BotTurn& turn) {
    turn.kind = BotTurn::Kind::Break;
    // Gives 2, 3 or 4 seconds.
    turn.breakDelaySeconds = kShortestBreakDelay + random.next() % kBreakDelays;
    turn.breakSpot = ShotSearch::randomSpot(board, random);
    board.placeStriker(turn.breakSpot);
    turn.strikerPosition = board.strikerPosition();
    // The angle is taken after the striker has settled, since that may not be on the random spot.
    moveAngletoAngle(board, turn, decideDisk(board));
}

// Any disc on the board, the queen included.
float BotMind::decideDisk(const BotBoard& board) {
    const std::span<const int> pieces = board.pieces();
    return angleToward(board, pieces[random.next() % pieces.size()]);
}

// Every turn after the break: a search, perfect or not as the plan draws it, and what it chose or the last
// resort.
void BotMind::moveAroundAndThink(BotBoard& board, BotTurn& turn) {
    // Kept because the search moves the striker, and the slide is measured from here.
    const Vec2 start = board.strikerPosition();
    const bool perfect = shotPlan.draw(random);
    if (!perfect) turn.searchPauseSeconds = BotTurn::kOwnSearchPauseSeconds;
    ShotSearch search(board, random, shotPlan, perfect);
    do {
        ++turn.searchSteps;
    } while (search.step());

    if (const std::optional<Shot>& shot = search.chosenShot()) {
        turn.kind = BotTurn::Kind::Chosen;
        turn.slideSeconds =
            std::abs(shot->strikerPosition.x - start.x) <= kNoSlideWithin ? 0 : BotTurn::kSlideSeconds;
        board.placeStriker(shot->strikerPosition);
        turn.strikerPosition = board.strikerPosition();
        return moveAngletoAngle(board, turn, shot->angle);
    }
    log("play any in");
    turn.kind = BotTurn::Kind::LastResort;
    turn.strikerPosition = board.strikerPosition();
    moveAngletoAngle(board, turn, decideOwnDisk(board));
}

// Takes the first own disc or queen in list order, or the last piece when there is neither.
float BotMind::decideOwnDisk(const BotBoard& board) {
    const DiskType colour = board.turnOrder().currentPlayer().colour;
    const std::span<const int> pieces = board.pieces();
    const auto own = std::ranges::find_if(pieces, [colour](int id) {
        const Piece piece = pieceWithId(id);
        return piece.type == colour || piece.isQueen();
    });
    return angleToward(board, own != pieces.end() ? *own : pieces.back());
}

// Measured from the disc to the striker, as an aim angle points away from the stroke.
float BotMind::angleToward(const BotBoard& board, int id) {
    return static_cast<float>(
        PhysicsCalculations::calculateAngle(board.diskPosition(id), board.strikerPosition()));
}

void BotMind::moveAngletoAngle(BotBoard& board, BotTurn& turn, float target) {
    turn.targetAngle = target;
    AimTurn aim(target);
    board.setAimAngle(aim.aimAngle());
    board.turnAim(0);
    bool arrived = false;
    while (!arrived) {
        arrived = aim.step();
        ++turn.aimSteps;
        board.setAimAngle(aim.aimAngle());
        board.turnAim(0);
    }
    // If back shots are barred, a target of 4 leaves the stroke at about 3.13, the last step
    // before pi.
    turn.aimAngle = board.legalAngle();
}

float BotMind::calculateImpulseAndPlayShot(const BotBoard& board) {
    unsigned powerLevel = 0;
    if (board.isBreakShot()) {
        powerLevel = random.next() & 3;
    } else if (AimPrediction::isSet(board.drawnPrediction().strikerAngles[0])) {
        powerLevel = random.next() & 1;
    } else {
        powerLevel = kLowestPlainLevel + random.next() % kPlainLevels;
    }
    return static_cast<float>(powerLevel) / kTenths;
}
