/*
 * Plays strokes out with the real physics and rules but without drawing, and judges finished
 * turns. A table is laid out, readied by standForStroke, stepped until it rests, settled and then
 * summed up as a TurnResult. Forfeited discs come back only in endTurn, a separate call.
 */
#include "carrom/table/PlayOut.h"

#include "carrom/rules/Rules.h"
#include "carrom/table/StrokeRun.h"

using namespace engine;

namespace {

// Rest is looked for only between groups, so pieces that stop at step 10 are stepped on to 12.
// Another value could end the stroke at a different step than the board does.
constexpr int kStepsPerLook = 4;
// Far longer than any stroke takes to come to rest.
constexpr int kMostSteps = 280 * 600;

class Replay final : public StrokeRun::Listener {
public:
    explicit Replay(bool mirrored) : mirrored(mirrored) {}

    void adjustVelocity(Vec2& velocity) override {
        // A turn through 180 degrees negates a vector: (3, -4) becomes (-3, 4).
        if (mirrored) velocity = -velocity;
    }

private:
    bool mirrored;
};

}  // namespace

TurnResult playOut(TablePhysics& table, Turns& turns, const Stroke& stroke, Damping damping, bool mirrored,
                   int* stepsTaken) {
    table.striker().setPosition(stroke.strikerPosition);
    table.settle();
    table.applyDamping(damping);

    Replay replay(mirrored);
    StrokeRun run(table, turns, replay);
    // Declared after `run` and so destroyed before it; the listener registered with it points into
    // `run`.
    const Lifetime playing;
    table.world().setContactListener(playing, run.contactListener());
    run.start(stroke.impulse, stroke.prediction);
    int steps = 0;
    for (; steps < kMostSteps && !table.isAtRest(); steps += kStepsPerLook) {
        for (int i = 0; i < kStepsPerLook; ++i) {
            table.step(TablePhysics::kStep);
        }
    }
    if (stepsTaken) *stepsTaken = steps;
    // Settling comes before the result is read, so the reported positions are the snapped ones.
    table.settle();
    run.stop();

    Player& mover = turns.currentPlayer();
    Rules::correctDiskArePotted(mover, mover.pottedThisTurn);
    Rules::checkForFinalDisks(mover, turns.otherPlayer(), mover.pottedThisTurn);
    return TurnResult::of(table, mover);
}

void standForStroke(TablePhysics& table, Vec2 striker) {
    // Copied first, because setLayout() empties the table and the step below may push touching
    // pieces apart.
    const std::vector<PlacedDisk> layout = table.layout();
    const auto stand = [&] {
        table.setLayout(layout);
        table.putAt(Collider{Collider::Kind::Striker}, striker);
    };
    table.world().forgetContacts();
    stand();
    table.world().stepUnheard(TablePhysics::kStep);
    stand();
}

// `start` is taken by value: the rules write to its turns, and the caller's records stay as they
// were.
TurnResult playOut(const BoardGeometry& geometry, StrokeStart start) {
    TablePhysics table(geometry, start.mirrored);
    table.setLayout(start.layout);
    standForStroke(table, start.stroke.strikerPosition);
    return playOut(table, start.turns, start.stroke, start.damping, start.mirrored);
}

Verdict endTurn(TablePhysics& table, Turns& turns, bool mirrored) {
    Verdict verdict = Rules::judgeTurn(turns.currentPlayer(), turns.otherPlayer());
    for (const Piece piece : verdict.returned) {
        // Discs return one by one, and each counts as an obstacle for the next.
        table.bringTheDiskBack(piece.id, mirrored);
    }
    return verdict;
}
