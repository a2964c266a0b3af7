#include "carrom/table/PlayOut.h"

#include "carrom/rules/Rules.h"
#include "carrom/table/StrokeRun.h"

using namespace engine;

namespace {

constexpr int kStepsPerLook = 4;
// Far longer than any stroke takes to come to rest.
constexpr int kMostSteps = 280 * 600;

class Replay final : public StrokeRun::Listener {
public:
    explicit Replay(bool mirrored) : mirrored(mirrored) {}

    void adjustVelocity(Vec2& velocity) override {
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
    table.settle();
    run.stop();

    Player& mover = turns.currentPlayer();
    Rules::correctDiskArePotted(mover, mover.pottedThisTurn);
    Rules::checkForFinalDisks(mover, turns.otherPlayer(), mover.pottedThisTurn);
    return TurnResult::of(table, mover);
}

// A board steps its table while the pieces rest, too, so pieces that touch when the stroke starts have met
// before it, and the stroke hears nothing of that meeting. One step at rest, heard by no one, does the same
// here.
TurnResult playOut(const BoardGeometry& geometry, StrokeStart start) {
    TablePhysics table(geometry, start.mirrored);
    const auto standAsAtTheStart = [&] {
        table.setLayout(start.layout);
        table.putAt(Collider{Collider::Kind::Striker}, start.stroke.strikerPosition);
    };
    standAsAtTheStart();
    table.step(TablePhysics::kStep);
    standAsAtTheStart();
    return playOut(table, start.turns, start.stroke, start.damping, start.mirrored);
}

Verdict endTurn(TablePhysics& table, Turns& turns, bool mirrored) {
    Verdict verdict = Rules::judgeTurn(turns.currentPlayer(), turns.otherPlayer());
    for (const Piece piece : verdict.returned) {
        table.bringTheDiskBack(piece.id, mirrored);
    }
    return verdict;
}
