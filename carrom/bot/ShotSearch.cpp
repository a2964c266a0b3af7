/*
 * Searches for a stroke by turning the board's aim one step per call and reading the prediction
 * that stands after it. The potting mode tries the baseline points in turn, ends at once on a
 * direct pot and saves other pots until the points are used up. With nothing saved it switches for
 * good to the own mode, which moves on to random spots and takes the first counting contact. The
 * search ends when a shot is chosen or the point index reaches the number of points.
 */
#include "carrom/bot/ShotSearch.h"

#include <numbers>

#include "carrom/bot/BotBoard.h"
#include "carrom/bot/BotRandom.h"
#include "carrom/bot/ShotPlan.h"
#include "carrom/rules/Rules.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

constexpr double kFullCircle = 6.28318531;
constexpr double sweepStartAngle = std::numbers::pi_v<float> / 2;

// A circle is complete when the aim lands within the window past the start angle.
constexpr float kPottingStep = 0.07f;
// Narrower than the step, so it relies on circles restarting at 0: 23 steps of 0.07 give 1.61,
// between 1.571 and 1.621.
constexpr double kPottingWindow = 0.05;
constexpr float kOwnStep = 0.1f;
constexpr double kOwnWindow = 0.15;

DiskType targetTypeFor(const Turns& turns) {
    const bool queenFirst = Rules::mustPotQueenFirst(turns.currentPlayer(), turns.otherPlayer());
    return queenFirst ? DiskType::Queen : turns.currentPlayer().colour;
}

}  // namespace

ShotSearch::ShotSearch(BotBoard& board, BotRandom& random, ShotPlan& plan, bool perfect)
    : board(board),
      random(random),
      plan(plan),
      potting(perfect),
      targetType(targetTypeFor(board.turnOrder())) {
    log(perfect ? "play perfect" : "play own shot");
    // Starts at the far edge of the potting window, so that the first potting step leaves it and a
    // whole circle follows. Set before the striker is placed, because placing predicts along the
    // current aim.
    board.setAimAngle(static_cast<float>(sweepStartAngle + kPottingWindow));
    const std::vector<Vec2>& points = board.baselinePoints();
    if (perfect) {
        // With a random first point of 3 the places come as 3, 0, 1, 2, 4 and on.
        pointIndex = -1;
        perfectPointIndex = static_cast<int>(random.next() % points.size());
    }
    board.placeStriker(points[perfect ? perfectPointIndex : 0]);
}

bool ShotSearch::step() {
    potting ? rotateAllRoundAndPlayPotted() : rotateAllRoundAndPlayOwn();
    return !shotChosen && pointIndex < std::ssize(board.baselinePoints());
}

void ShotSearch::rotateAllRoundAndPlayPotted() {
    turnAim(kPottingStep);
    lookForPot();
    if (!shotChosen && circleIsComplete(kPottingWindow)) nextPottingCircle();
}

// A pot is a counting disc that goes into a pocket, or one that meets a second counting disc that
// does.
void ShotSearch::lookForPot() {
    const AimPrediction& prediction = board.aimPrediction();
    const auto& [first, second, third] = prediction.hitNodes;
    if (!counts(first) || !(second.isPocket() || (counts(second) && third.isPocket()))) return;

    log("potted found %i", second.isPocket() ? 1 : 2);
    log("check count : %i", prediction.aimHitFlags[0]);
    log("check count 1 : %i", prediction.aimHitFlags[1]);
    if (prediction.isDirectPot()) {
        shotChosen = currentShot();
    } else {
        log("save shot");
        savedShots.push_back(currentShot());
    }
}

void ShotSearch::nextPottingCircle() {
    const std::vector<Vec2>& points = board.baselinePoints();
    if (++pointIndex == perfectPointIndex) ++pointIndex;
    if (pointIndex < std::ssize(points)) return board.placeStriker(points[pointIndex]);

    log("count of saved shots : %i", static_cast<int>(savedShots.size()));
    if (savedShots.empty()) return fallBackToOwnSearch();
    log("play shot from saved shot");
    shotChosen = savedShots.front();
}

void ShotSearch::fallBackToOwnSearch() {
    potting = false;
    // The index had run past the last point, so without this step() would end the search here.
    pointIndex = 1;
    board.placeStriker(randomSpot(board, random));
    plan.giveBackPerfect();
    // Outside potting an unassigned colour would leave the queen alone to count, so one is drawn.
    if (targetType == DiskType::None) targetType = (random.next() & 1) ? DiskType::White : DiskType::Black;
}

void ShotSearch::rotateAllRoundAndPlayOwn() {
    log("play own in");
    turnAim(kOwnStep);
    if (counts(board.aimPrediction().hitNodes[0])) {
        shotChosen = currentShot();
    } else if (circleIsComplete(kOwnWindow) && ++pointIndex < std::ssize(board.baselinePoints())) {
        board.placeStriker(randomSpot(board, random));
    }
}

// Each circle starts again at exactly 0, so that every one tries the same angles.
void ShotSearch::turnAim(float delta) {
    if (board.aimAngle() >= kFullCircle) board.setAimAngle(0);
    board.turnAim(delta);
}

bool ShotSearch::circleIsComplete(double window) const {
    const double angle = board.aimAngle();
    return angle >= sweepStartAngle && angle <= sweepStartAngle + window;
}

// Before the colours are assigned any disc is worth potting, but only the queen is worth a mere touch.
bool ShotSearch::counts(Collider piece) const {
    if (!piece.isDisk()) return false;
    return piece.disk.type == targetType || piece.disk.isQueen() || (potting && targetType == DiskType::None);
}

Vec2 ShotSearch::randomSpot(const BotBoard& board, BotRandom& random) {
    const Baseline baseline = board.baseline();
    const Vec2 left = baseline.leftBorderMarker();
    const auto span = static_cast<unsigned>(baseline.rightBorderMarker().x - left.x);
    // The right marker is excluded: a span of 400 adds 0 to 399.
    return {left.x + static_cast<float>(random.next() % span), left.y};
}

Shot ShotSearch::currentShot() const {
    return {board.strikerPosition(), board.aimAngle()};
}
