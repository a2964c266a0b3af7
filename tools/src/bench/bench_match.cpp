// What the match costs: a stroke as the board steps it, through the table's physics with the pictures
// following, beside the same table on bare Chipmunk; and the dearest update of the aim beside the cheapest.

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <numbers>

#include "Match/GamePlay.h"
#include "tests/driver/BoardSetup.h"
#include "tests/driver/GameDriver.h"
#include "tests/driver/MatchSetup.h"
#include "tools/src/bench/Bench.h"

using namespace bench;
using namespace engine;

namespace {

// No dearer than the table cost when its bodies still rode on the scene's nodes.
constexpr double kStepBudget = 1.08;
constexpr double kAimBudgetMs = 1;

constexpr int kRounds = 200;
constexpr int kSteps = 800;
// As the match's clock steps the table at 60 frames a second: its pictures follow once a frame.
constexpr int kStepsPerFrame = 4;
constexpr Vec2 kImpulse{1500, 22000};

// The same pieces and cushions with nothing of ours around them: no nodes, no listener, one damping for all.
class BareTable {
public:
    explicit BareTable(const BoardGeometry& geometry) {
        cpSpaceSetDamping(space, std::exp(-Disk::LINEAR_DAMPING));
        cpBody* frame = cpSpaceGetStaticBody(space);
        const double low = (geometry.board.width - geometry.playingArea().width) / 2 - 100;
        const double high = geometry.board.width - low;
        const cpVect corners[] = {{low, low}, {high, low}, {high, high}, {low, high}, {low, low}};
        for (int i = 0; i < 4; ++i) {
            addShape(cpSegmentShapeNew(frame, corners[i], corners[i + 1], 100), 0.5);
        }
        for (const BoardGeometry::Pocket& pocket : geometry.pockets()) {
            cpShapeSetSensor(addShape(cpCircleShapeNew(frame, 30, {pocket.body.x, pocket.body.y}), 0), true);
        }
        addPiece(geometry.baselinePoints(Seat::Lower)[0], geometry.striker, Striker::MASS,
                 Striker::RESTITUTION);
        for (const Vec2 point : geometry.layoutPoints()) {
            addPiece(point, geometry.disk, Disk::MASS, Disk::RESTITUTION);
        }
    }

    ~BareTable() {
        cpSpaceFree(space);
        std::ranges::for_each(shapes, cpShapeFree);
        std::ranges::for_each(bodies, cpBodyFree);
    }

    void playBreak() {
        cpBodyApplyImpulseAtLocalPoint(bodies[0], {kImpulse.x, kImpulse.y}, cpvzero);
        for (int i = 0; i < kSteps; ++i) {
            cpSpaceStep(space, PhysicsClock::kStep);
        }
    }

private:
    cpShape* addShape(cpShape* shape, double restitution) {
        cpShapeSetElasticity(shape, restitution);
        return shapes.emplace_back(cpSpaceAddShape(space, shape));
    }

    void addPiece(Vec2 point, Size picture, double mass, double restitution) {
        const double radius = BoardGeometry::bodyRadius(picture);
        cpBody* body = cpSpaceAddBody(space, cpBodyNew(mass, cpMomentForCircle(mass, 0, radius, cpvzero)));
        cpBodySetPosition(bodies.emplace_back(body), {point.x, point.y});
        addShape(cpCircleShapeNew(body, radius, cpvzero), restitution);
    }

    cpSpace* space = cpSpaceNew();
    std::vector<cpBody*> bodies;
    std::vector<cpShape*> shapes;
};

void benchStroke(GameDriver& game, Report& report) {
    double ours = 1e9;
    double bare = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        BoardLayer& board = matchsetup::openTimedGame(game);
        board.turnAim(-0.07f);
        board.strike(0.07f);
        Table& table = BoardSetup(board).table();
        table.setNormalTurnPhysics();
        ours = std::min(ours, millisecondsOf([&] {
                            for (int i = 0; i < kSteps; i += kStepsPerFrame) {
                                board.stepTable(PhysicsClock::kStep, kStepsPerFrame);
                            }
                        }));
        BareTable bareTable(board.geometry());
        bare = std::min(bare, millisecondsOf([&] { bareTable.playBreak(); }));
    }
    report.figure("a stroke's physics", ours / bare, kStepBudget, "times",
                  format("%.2f ms, bare Chipmunk %.2f ms", ours, bare));
}

// All the discs are on the table, for the rays to be tested against, but out of the way of a striker that
// goes to and fro across it.
void benchAim(GameDriver& game, Report& report) {
    BoardLayer& board = matchsetup::openTimedGame(game);
    std::vector<Table::PlacedDisk> layout;
    for (int id = kQueenId; id <= kDiskCount; ++id) {
        layout.push_back({id, {200 + 70 * static_cast<float>(id % 10), id < 10 ? 940.0f : 1000.0f}});
    }
    matchsetup::arrange(board, layout);
    const auto update = [&] { return millisecondsOf([&] { board.turnAim(0); }); };
    const double plain = bestOf(kRounds, update);

    BoardSetup(board).turns().currentPlayer().bullseyeActive = true;
    double worst = 0;
    int mostBounces = 0;
    for (float angle = 0; angle < 2 * std::numbers::pi_v<float>; angle += 0.002f) {
        board.setAimAngle(angle);
        worst = std::max(worst, bestOf(5, update));
        mostBounces = std::max(mostBounces, board.aimPrediction().strikerAngleIndex + 1);
    }
    // The longest path of all, with the striker taken out of the way of its own rays.
    BoardSetup(board).table().striker().body().setEnabled(false);
    board.setAimAngle(0);
    worst = std::max(worst, bestOf(kRounds, update));
    mostBounces = std::max(mostBounces, board.aimPrediction().strikerAngleIndex + 1);

    report.figure("dearest update of the aim", worst, kAimBudgetMs, "ms", format("plain aim %.3f ms", plain));
    report.require(mostBounces == AimPredictor::kMaxStrikerBounces, "try the aim's longest path");
}

}  // namespace

int main() {
    GameDriver game({.record = false});
    Report report("match");
    benchStroke(game, report);
    benchAim(game, report);
    return report.exitStatus();
}
