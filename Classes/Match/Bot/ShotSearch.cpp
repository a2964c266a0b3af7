/*
 * Looks for a stroke by trial on the real striker and aim. Each step turns the aim a little, reads
 * the prediction and either picks the shot or, once round, moves the striker to another place. A
 * perfect search wants a disc that reaches a pocket, keeps the less direct pots in reserve, and
 * drops to the plain search for a first contact when it has none.
 */
#include "Match/Bot/ShotSearch.h"

#include "Match/Aim/Aim.h"
#include "Match/Board/PlayerMoves.h"
#include "Match/Bot/ShotPlan.h"
#include "carrom/rules/Rules.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

constexpr double kFullCircle = 6.28318531;
constexpr double sweepStartAngle = Aim::upperAimStart;

// A circle is complete when the aim lands within the window past the start angle.
constexpr float kPottingStep = 0.07f;
// Only an angle inside the window ends a circle. After the return to 0 the potting sweep tries
// 0.07, 0.14 and so on, so a new step or start angle also changes whether one of them lands there.
constexpr double kPottingWindow = 0.05;
constexpr float kOwnStep = 0.1f;
constexpr double kOwnWindow = 0.15;

DiskType targetTypeFor(const Turns& turns) {
    const bool queenFirst = Rules::mustPotQueenFirst(turns.currentPlayer(), turns.otherPlayer());
    return queenFirst ? DiskType::Queen : turns.currentPlayer().colour;
}

}  // namespace

ShotSearch::ShotSearch(PlayerMoves& moves, ShotPlan& plan, bool perfect)
    : moves(moves),
      board(moves.view()),
      plan(plan),
      points(board.geometry().baselinePoints(Seat::Upper)),
      potting(perfect),
      targetType(targetTypeFor(board.turnOrder())) {
    log(perfect ? "play perfect" : "play own shot");
    moves.setAimAngle(static_cast<float>(sweepStartAngle + kPottingWindow));
    if (perfect) {
        // The random place is tried first and the rest follow in order: with nine points and a
        // pick of 3, the order is 3, 0, 1, 2, 4 and on to 8.
        pointIndex = -1;
        perfectPointIndex = static_cast<int>(random32() % points.size());
    }
    placeStriker(points[perfect ? perfectPointIndex : 0]);
}

bool ShotSearch::step() {
    potting ? rotateAllRoundAndPlayPotted() : rotateAllRoundAndPlayOwn();
    // The signed size matters: pointIndex is -1 during the first perfect circle, and against an
    // unsigned size it would compare as huge and end the search.
    return !shotChosen && pointIndex < std::ssize(points);
}

void ShotSearch::rotateAllRoundAndPlayPotted() {
    turnAim(kPottingStep);
    // The look comes before the circle check, which may move the striker, because currentShot
    // reads the place and angle as they are now.
    lookForPot();
    if (!shotChosen && circleIsComplete(kPottingWindow)) nextPottingCircle();
}

void ShotSearch::lookForPot() {
    const AimPrediction& prediction = board.aimPrediction();
    const auto& [first, second, third] = prediction.hitNodes;
    // With White as target, white then pocket passes, and so does white, white, pocket; white,
    // black, pocket does not.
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
    if (++pointIndex == perfectPointIndex) ++pointIndex;
    if (pointIndex < std::ssize(points)) return placeStriker(points[pointIndex]);

    log("count of saved shots : %i", static_cast<int>(savedShots.size()));
    if (savedShots.empty()) return fallBackToOwnSearch();
    log("play shot from saved shot");
    shotChosen = savedShots.front();
}

void ShotSearch::fallBackToOwnSearch() {
    potting = false;
    // The index has run past the points by now, which would end the search. From 1, nine points
    // leave eight more places.
    pointIndex = 1;
    placeStriker(randomSpot(board));
    plan.giveBackPerfect();
    // Without a colour the plain search would accept nothing but the queen, so one is drawn.
    if (targetType == DiskType::None) targetType = (random32() & 1) ? DiskType::White : DiskType::Black;
}

void ShotSearch::rotateAllRoundAndPlayOwn() {
    log("play own in");
    turnAim(kOwnStep);
    if (counts(board.aimPrediction().hitNodes[0])) {
        shotChosen = currentShot();
    } else if (circleIsComplete(kOwnWindow) && ++pointIndex < std::ssize(points)) {
        placeStriker(randomSpot(board));
    }
}

// Each circle starts again at exactly 0, so that every one tries the same angles.
void ShotSearch::turnAim(float delta) {
    if (board.aimAngle() >= kFullCircle) moves.setAimAngle(0);
    moves.turnAim(delta, false);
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

Vec2 ShotSearch::randomSpot(const BoardView& board) {
    const Baseline baseline = board.baseline();
    const Vec2 left = baseline.leftBorderMarker();
    const auto span = static_cast<unsigned>(baseline.rightBorderMarker().x - left.x);
    // The right end is left out: from 100 to 300.5 the span is 200, and x runs from 100 to 299. A
    // span below 1 would divide by zero.
    return {left.x + static_cast<float>(random32() % span), left.y};
}

void ShotSearch::placeStriker(Vec2 point) {
    moves.placeStriker(point);
}

Shot ShotSearch::currentShot() const {
    return {board.strikerPosition(), board.aimAngle()};
}
