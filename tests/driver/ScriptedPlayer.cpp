/*
 * Plays matches by reading the board directly but acting on it only through the driver's touches.
 * playMatch() steps frames until the board takes touches; playTurn() then draws what to do, and
 * play() carries a plan out in a fixed order: place the striker, aim, pull. Each of these steps
 * first asks canPlay(), and a failure stops the rest. The board is looked up anew each time,
 * because any step may end the turn or replace the scene.
 */
#include "tests/driver/ScriptedPlayer.h"

#include <cmath>
#include <numbers>

#include "Match/GamePlay.h"
#include "carrom/aim/PhysicsCalculations.h"

using namespace engine;

namespace {

using Calc = PhysicsCalculations;
constexpr double kPi = std::numbers::pi;

// Clear of the striker, and still on the board.
constexpr float kAimingCircle = 150;
constexpr float kLeftmost = 312;
constexpr float kRightmost = 768;
// From 312 to 768 these places lie 38 apart: 312, 350, 388 and so on.
constexpr int kPlaces = 13;
constexpr int kBlindTries = 150;
constexpr float kSlideSeconds = 0.3f;

bool isWanted(const Turns& turns, Collider piece) {
    const Player& mover = turns.currentPlayer();
    if (!piece.isDisk()) return false;
    // This comes before the colour, because while the queen must go first, even a disc of the
    // mover's own colour is not wanted.
    if (Rules::mustPotQueenFirst(mover, turns.otherPlayer())) return piece.disk.isQueen();
    if (!mover.hasColour()) return !piece.disk.isQueen();
    if (piece.disk.isQueen() || piece.disk.type == mover.colour) return true;
    // Only a solo game goes on once a colour is used up.
    return std::ranges::count(mover.pottedInMatch, mover.colour, &Piece::type) == kDisksPerColour;
}

// Nothing when the striker cannot stand there or the room bars the direction.
std::optional<AimPrediction> predict(const BoardLayer& board, const ScriptedPlayer::Plan& plan) {
    const Vec2 start{plan.strikerX, board.geometry().baselineY(Seat::Lower)};
    // released() answers where a striker let go at this place would come to stand. The comparison
    // is exact, so any shift rules the place out.
    if (board.baseline().released(start) != start) return std::nullopt;
    // The aim guide's angle is half a turn from the heading: a heading of pi / 2 is checked as -pi
    // / 2.
    if (!board.aimGuide().isLegal(static_cast<float>(plan.heading - kPi))) return std::nullopt;
    const bool bullseye = board.turnOrder().currentPlayer().bullseyeActive;
    using Detail = AimPredictor::Detail;
    return board.aimGuide()
        .trace(start, plan.heading, bullseye ? Detail::Bullseye : Detail::Glance)
        .prediction;
}

Vec2 strikerOnScreen(const BoardLayer& board) {
    // The striker's position is in the board's space, while touches are given in world space.
    return board.boardTable().boardSprite().toWorldSpace(board.strikerPosition());
}

}  // namespace

BoardLayer* ScriptedPlayer::board() {
    if (!director().runningScene()) return nullptr;
    for (Node* layer : director().runningScene()->children()) {
        if (auto* match = dynamic_cast<GamePlay*>(layer)) return &match->board();
    }
    return nullptr;
}

bool ScriptedPlayer::canPlay() {
    const BoardLayer* current = board();
    return current && current->phase() == BoardLayer::Phase::Aiming && current->takesTouches();
}

double ScriptedPlayer::uniform(double low, double high) {
    // Each call advances `random`, so one draw more or less changes all the choices after it.
    return std::uniform_real_distribution(low, high)(random);
}

// --- Whole turns ---

void ScriptedPlayer::playTurn(const Habits& habits) {
    // The draw lies from 0 up to but not including 1, so a habit of 0 never happens and a habit of
    // 1 always does.
    if (uniform(0, 1) < habits.timeOut) {
        std::ignore = game.runUntil([] { return !canPlay(); });
        return;
    }
    if (uniform(0, 1) < habits.item) uniform(0, 1) < 0.5 ? useBullseye() : usePowder();
    // Using an item has stepped at least one frame, so the turn may be over by now.
    if (canPlay()) play(uniform(0, 1) < habits.wildStroke ? wildPlan() : bestPlan());
}

bool ScriptedPlayer::playMatch(const Habits& habits, float seconds) {
    const auto isOver = [] { return !board() || board()->phase() == BoardLayer::Phase::Over; };
    // The limit is a frame number: at 60 frames a second, 10 seconds are 600 frames. A turn that
    // has begun is played to its end, so the match may run somewhat past it.
    const long lastFrame = game.frameCount() + std::lround(seconds / director().frameInterval());
    while (!isOver() && game.frameCount() < lastFrame) {
        canPlay() ? playTurn(habits) : game.step();
    }
    return isOver();
}

bool ScriptedPlayer::play(const Plan& plan) {
    return placeStriker(plan.strikerX) && aimAlong(plan.heading) && pull(plan.pull);
}

// --- Planning ---

ScriptedPlayer::Plan ScriptedPlayer::wildPlan() {
    // Inside braces the draws are made from left to right, which keeps their order fixed.
    return {static_cast<float>(uniform(kLeftmost, kRightmost)), uniform(-kPi, kPi),
            static_cast<float>(uniform(0.1, 1))};
}

ScriptedPlayer::Plan ScriptedPlayer::bestPlan() {
    if (const std::optional<Plan> pot = easiestPot()) return *pot;

    Plan best = wildPlan();
    for (int i = 0; i < kBlindTries; ++i) {
        Plan plan = wildPlan();
        plan.pull = 1;
        const std::optional<AimPrediction> prediction = predict(*board(), plan);
        if (!prediction || !isWanted(board()->turnOrder(), prediction->hitNodes[0])) continue;
        // A wanted piece that goes on into a pocket is played at once. One that is merely hit is
        // remembered, and a later such hit replaces it; without any hit the first wild plan stays.
        if (prediction->hitNodes[1].isPocket()) return plan;
        best = plan;
    }
    return best;
}

std::optional<ScriptedPlayer::Plan> ScriptedPlayer::easiestPot() const {
    const BoardLayer& current = *board();
    const BoardGeometry& geometry = current.geometry();
    // When striker and disc touch, their centres are the sum of both radii apart.
    const float contactDistance = Calc::calculateSmallRadiusOfSprite(geometry.striker) +
                                  Calc::calculateSmallRadiusOfSprite(geometry.disk);

    std::optional<Plan> best;
    // The share of the striker's speed that reaches the disc. Thinner cuts than this are not tried.
    double bestFullness = 0.3;
    for (const Disk* disk : current.pieces()) {
        const Collider target = Collider::ofDisk(disk->diskId);
        if (!isWanted(current.turnOrder(), target)) continue;
        for (const BoardGeometry::Pocket& pocket : geometry.pockets()) {
            // The place of the striker's centre at contact, behind the disc as seen from the
            // pocket, so that the push sends the disc towards the hole.
            const Vec2 ghost = Calc::calculateANewPointOnLine(pocket.hole, disk->position(), contactDistance);
            for (int place = 0; place < kPlaces; ++place) {
                const float x = std::lerp(kLeftmost, kRightmost, static_cast<float>(place) / (kPlaces - 1));
                const double heading = Calc::calculateAngle({x, geometry.baselineY(Seat::Lower)}, ghost);
                // A straight push gives 1, and a cut of 60 degrees gives 0.5.
                const double fullness = std::cos(heading - Calc::calculateAngle(ghost, pocket.hole));
                // Tested before the trace, so that the costlier prediction runs only for a stroke
                // that would beat the best so far.
                if (fullness <= bestFullness) continue;

                // A thinner cut passes on less speed and gets a harder pull: a fullness of 1 gives
                // 0.6, 0.8 gives 0.75, and 0.6 or less gives the full 1.
                const Plan plan{x, heading, static_cast<float>(std::min(0.6 / fullness, 1.0))};
                const std::optional<AimPrediction> prediction = predict(current, plan);
                // The geometry knows nothing of other pieces in the way, so the prediction must
                // confirm that this very disc is hit first and potted.
                if (!prediction || !prediction->isDirectPot() || prediction->hitNodes[0] != target) continue;
                best = plan;
                bestFullness = fullness;
            }
        }
    }
    return best;
}

// --- Touches ---

bool ScriptedPlayer::placeStriker(float x) {
    if (!canPlay()) return false;
    const Table& table = board()->boardTable();
    const Vec2 spot = table.boardSprite().toWorldSpace({x, table.geometry().baselineY(Seat::Lower)});
    game.drag(strikerOnScreen(*board()), spot, 3);
    // The wait also ends when the turn does, so canPlay() is asked once more to tell a striker in
    // place from a lost turn.
    return game.runUntil([] { return !canPlay() || board()->boardTable().striker().placingFactor == 0; },
                         kSlideSeconds) &&
           canPlay();
}

bool ScriptedPlayer::aimAlong(double heading) {
    if (!canPlay()) return false;
    const Vec2 pivot = strikerOnScreen(*board());
    const double start = board()->aimAngle() + kPi;
    const auto finger = [&](double angle) {
        return Calc::calculatePointAtDistanceWithAngle(pivot, angle, kAimingCircle);
    };
    game.touchDown(finger(start));
    // Goes half of the way first, by the shorter way round. From 3 to -3 the difference of -6
    // becomes about 0.28, so the finger passes 3.14 instead of sweeping back through 0.
    game.touchMove(finger(start + std::remainder(heading - start, 2 * kPi) / 2));
    game.touchMove(finger(heading));
    game.touchUp(finger(heading));
    return canPlay();
}

bool ScriptedPlayer::aimAt(Vec2 point) {
    // The point is in the board's space, as strikerPosition() is, and not in world space.
    return canPlay() && aimAlong(Calc::calculateAngle(board()->strikerPosition(), point));
}

bool ScriptedPlayer::pull(float share) {
    if (!canPlay()) return false;
    const PowerBar& bar = board()->powerBarControl();
    // A share of 0 stays at the top, and a share of 1 ends one unit from the bottom.
    const float end = std::lerp(bar.powerTop(), bar.powerBottom() + 1, share);
    game.drag(bar.toWorldSpace({bar.width() / 2, bar.powerTop()}), bar.toWorldSpace({bar.width() / 2, end}),
              3);
    // The stroke has gone off when the board is still there but no longer takes touches.
    return board() && !canPlay();
}

bool ScriptedPlayer::useBullseye() {
    return canPlay() && tapItem(board()->matchItems().bullseyeButton());
}

bool ScriptedPlayer::usePowder() {
    return canPlay() && tapItem(board()->matchItems().powderButton());
}

bool ScriptedPlayer::tapItem(const ItemButton& button) {
    // For a disabled button no frame passes. True means that the tap was made, not that the item
    // took effect.
    return button.isEnabled() && game.tap(&button);
}
