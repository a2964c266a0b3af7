/*
 * Drives strokes by touch, by the scripted player and by bare impulses, then checks the impulse,
 * the state of the controls and where the pieces end up. The first group starts from the timed
 * game that the fixture's constructor opens, and arranges discs only where a case needs them. The
 * replay cases take a stroke and its result from one board and hand them to a board opened for the
 * other player. There the replay must agree with the mover, and a result sent by the mover is
 * either imposed whole or refused without a trace.
 */
#include <numbers>

#include "tests/game/match/ReplayTest.h"

using namespace engine;

namespace {

class StrokeTest : public MatchTest {
protected:
    StrokeTest() { matchsetup::openTimedGame(game); }

    static Vec2 onBar(float y) { return board().powerBarControl().toWorldSpace({50, y}); }
    static Vec2 striker() { return onScreen(table().striker().position()); }
};

TEST_F(StrokeTest, TheImpulseGrowsWithThePullAndEverySecondPointOfPower) {
    game.tap(onBar(300));
    EXPECT_EQ(board().phase(), Phase::Aiming) << "no pull, no stroke";

    // Striker 999 is not in the catalogue and must play with the values of striker 0. A lower
    // reading is a longer pull: 0.5 gives 1080 times the power and 0.25 gives 1620 times.
    for (const auto& [strikerId, reading] : {std::pair{0, 0.5f}, {31, 0.5f}, {999, 0.25f}}) {
        StrikerCatalogue::select(strikerId);
        matchsetup::openTimedGame(game).strike(reading);
        // Halving drops the odd point, so power values of 4 and 5 both give 11 + 2 = 13.
        const int power = 11 + StrikerCatalogue::find(strikerId == 999 ? 0 : strikerId).powerValue / 2;
        EXPECT_NEAR(table().striker().body().velocity().y * Striker::MASS, 2160 * (1 - reading) * power, 0.1);
        EXPECT_FALSE(table().isAtRest());
    }
}

TEST_F(StrokeTest, ASecondFingerIsIgnoredAndACancelledTouchLetsGo) {
    // Finger 0 keeps hold of the power bar while finger 1 tries to drag the striker, which must
    // stay at x 540.
    game.touchDown(onBar(570), 0);
    game.touchMove(onBar(200), 0);
    game.touchDown(striker(), 1);
    game.touchMove(onScreen({400, 216}), 1);
    game.touchUp(onScreen({400, 216}), 1);
    EXPECT_EQ(table().striker().x(), 540);

    // Cancelling is not releasing: the bar goes back to no pull and no stroke is played.
    game.touchCancel(0);
    EXPECT_EQ(board().phase(), Phase::Aiming);
    EXPECT_EQ(board().powerBarControl().reading(), PowerBar::kNoPull);

    game.touchDown(striker(), 2);
    game.touchMove(onScreen({400, 216}), 2);
    game.touchCancel(2);
    EXPECT_EQ(table().striker().placingFactor, 0);
    EXPECT_FALSE(table().bigStriker().isVisible());
    EXPECT_TRUE(player.pull(0.5f));
}

TEST_F(StrokeTest, AHeldStrikerPassesThroughDiscsButAStrokeNeverDoes) {
    const Vec2 obstacle{430, 216};
    matchsetup::arrange(board(), {{kWhite, obstacle}, {kBlack, {490, 500}}});
    game.touchDown(striker());
    game.touchMove(onScreen({440, 216}));
    EXPECT_EQ(table().striker().opacity(), Striker::kFaintOpacity);
    game.touchUp(onScreen({440, 216}));

    // The striker is still sliding off the disc.
    ASSERT_NE(table().striker().placingFactor, 0);
    // Pulling now, with placingFactor still off zero, has to end the slide at once, or the stroke
    // would start with a striker that still passes through discs.
    ASSERT_TRUE(player.pull(0.5f));
    EXPECT_EQ(table().striker().placingFactor, 0);
    awaitPhase(Phase::BetweenTurns);
    // The comparison is exact, so neither the held striker nor the stroke may have nudged this
    // disc. The black one, which started at y 500, shows that the same stroke does collide.
    EXPECT_EQ(table().disk(kWhite).position(), obstacle);
    EXPECT_GT(table().disk(kBlack).y(), 520);
    EXPECT_EQ(table().striker().opacity(), 255);
}

// Two discs a little into each other, as pieces that came to rest pressed together: the table does not push
// them apart while the player takes their time, so a replay of the match finds them where the board has them.
TEST_F(StrokeTest, ThePiecesLieStillBetweenStrokes) {
    const std::vector<Table::PlacedDisk> pressed{{kWhite, {300, 600}}, {kBlack, {345, 600}}};
    matchsetup::arrange(board(), pressed);
    game.touchDown(striker());
    game.touchMove(onScreen({400, 216}));
    game.run(3);
    EXPECT_EQ(table().layout(), pressed);
}

// Thin cushions let a piece through about once in sixty such strokes.
TEST_F(StrokeTest, NoPieceLeavesTheBoardAtTheHighestPower) {
    StrikerCatalogue::select(StrikerCatalogue::kMysteryStriker);
    game.find<GamePlay>()->onStoreClosed();
    // This is the impulse formula of the first test at a reading of 0, the longest pull.
    const float fastest = 2160 * board().moverStriker().shotPower;
    Table& pieces = tableToArrange();
    pieces.enablePowder();
    for (double heading = 0; heading < 2 * std::numbers::pi; heading += 0.02) {
        const Vec2 way = PhysicsCalculations::calculatePointAtDistanceWithAngle({}, heading, 1);
        pieces.putStrikerAt({540, 540});
        // The disc lies 400 from the centre on the striker's own line, so each heading sends both
        // pieces towards the edge. Position and layout are set anew for each heading because the
        // table is reused.
        pieces.setLayout(std::vector<Table::PlacedDisk>{{kWhite, Vec2{540, 540} + way * 400}});
        pieces.striker().body().applyImpulse(way * fastest);
        for (int i = 0; i < 100; ++i) {
            pieces.step(PhysicsClock::kStep);
        }
        EXPECT_TRUE(table().geometry().isOnBoard(table().striker().position())) << heading;
        EXPECT_TRUE(table().geometry().isOnBoard(table().disk(kWhite).position())) << heading;
    }
}

TEST_F(ReplayTest, AMirroredBreakEndsInTheMirroredResult) {
    for (float turn = -0.2f; turn < 0.2f; turn += 0.05f) {
        RemoteBoard& mover = open(1);
        const BoardGeometry geometry = mover.geometry();
        mover.turnAim(turn);
        mover.strike(0.07f);
        awaitRest(mover);
        Stroke stroke = mover.played;
        TurnResult result = mover.turnResult();
        // Position and impulse must turn together. Negating both components of the impulse is a
        // half turn, so {300, -900} becomes {-300, 900}.
        stroke.strikerPosition = geometry.mirrored(stroke.strikerPosition);
        stroke.impulse = -stroke.impulse;

        RemoteBoard& other = open(2);
        other.playShotsWithImpulse(stroke);
        awaitRest(other);
        EXPECT_EQ(other.turnResult().potted, result.potted);
        for (std::size_t i = 0; i < result.positions.size(); ++i) {
            EXPECT_LT((other.turnResult().positions.at(i) - geometry.mirrored(result.positions[i])).length(),
                      0.002);
        }
    }
}

TEST_F(ReplayTest, TheMoversResultReplacesTheReplayIfItCanBeTrue) {
    RemoteBoard& device = open(2);
    const TurnResult untouched = device.turnResult();
    TurnResult result = untouched;
    result.potted = {kQueenId, kWhite};
    // Two discs are reported as potted, so two positions have to go. The lie that drops one more
    // shows that lists of the wrong length are refused.
    result.positions.erase(result.positions.begin(), result.positions.begin() + 2);

    const std::function<void(TurnResult&)> lies[] = {[](TurnResult& r) { r.potted = {kWhite, kWhite}; },
                                                     [](TurnResult& r) { r.potted[0] = 20; },
                                                     [](TurnResult& r) { r.positions.pop_back(); },
                                                     [](TurnResult& r) { r.positions[3].x = NAN; },
                                                     [](TurnResult& r) { r.positions[3].y = 1050; },
                                                     [](TurnResult& r) { r.foul = static_cast<Foul>(8); }};
    for (const auto& lie : lies) {
        // A fresh copy for each lie leaves one thing wrong at a time, so a refusal can be put down
        // to that lie alone.
        TurnResult told = result;
        lie(told);
        EXPECT_FALSE(device.imposeResult(told));
        EXPECT_EQ(device.turnResult(), untouched);
    }

    device.playShotsWithImpulse({.strikerPosition = {540, 864}, .impulse = {0, -20000}});
    game.run(0.3f);
    // The true result arrives 0.3 seconds into the replay and must win over whatever the replay
    // was doing.
    ASSERT_TRUE(device.imposeResult(result));
    game.run(1);
    EXPECT_EQ(device.turnResult(), result);
    // The opponent made this stroke. Queen and white disc went down together, which covers her and
    // leaves black to the local player.
    EXPECT_TRUE(device.turnOrder().opponent().queenCovered);
    EXPECT_TRUE(game.shows("You are BLACK!"));
    EXPECT_EQ(matchsetup::countDisks(device), kDiskCount);
}

}  // namespace
