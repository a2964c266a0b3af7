/*
 * Traces the aim line over small, known layouts and compares contacts, bounces and headings with
 * plain geometry, and in one test with the motion of a real stroke. A trace works on the board as
 * it stands, so each test arranges its discs first. The later tests aim through the scripted
 * player instead and look at the line that is drawn, where the rules of the match decide its
 * colour and whether a back shot is allowed.
 */
#include <numbers>

#include "engine/scene/DrawNode.h"
#include "tests/game/match/MatchTest.h"

using namespace engine;

namespace {

constexpr double kPi = std::numbers::pi;

class AimTest : public MatchTest {
protected:
    using Detail = AimPredictor::Detail;

    // A timed game has no opponent, so no turn of another player disturbs the layout.
    void openTable(const std::vector<Table::PlacedDisk>& disks) {
        matchsetup::arrange(matchsetup::openTimedGame(game), disks);
    }
    static AimPredictor trace(double heading, Detail detail, Vec2 start = {540, 216}) {
        return board().aimGuide().trace(start, heading, detail);
    }
    const std::vector<DrawNode::Segment>& bands() { return game.find<DrawNode>()->segments(); }
};

TEST_F(AimTest, TheGuideEndsAtTheFirstContactAndTheBullseyeGoesOn) {
    // The disc stands 40 to the right of the striker's path, so the middle of the striker passes
    // beside its centre.
    openTable({{kWhite, {580, 600}}});
    const AimPredictor guide = trace(kPi / 2, Detail::Guide);
    EXPECT_EQ(guide.prediction.hitNodes[0], Collider::ofDisk(kWhite)) << "an edge ray alone finds the disc";
    ASSERT_EQ(guide.sketch.bands.size(), 2U);
    // The line ends on the striker's own path at x 540, not on the edge ray that found the disc.
    EXPECT_NEAR(guide.sketch.bands[0].to.x, 540, 1.01);
    EXPECT_NEAR((guide.sketch.bands[1].to - guide.sketch.bands[1].from).length(),
                board().aimGuide().aimLength, 0.01);
    EXPECT_GT(trace(kPi / 2, Detail::Bullseye).sketch.diskMarkers.size(), 1U);

    // This heading misses the disc and meets a wall, so there is no second band for a disc's way.
    // Only the fuller trace works out how the striker goes on.
    EXPECT_EQ(trace(0.3, Detail::Guide).sketch.bands.size(), 1U);
    EXPECT_EQ(trace(0.3, Detail::Glance).prediction.strikerAngleIndex, 0);
    EXPECT_GT(trace(0.3, Detail::Guide).prediction.strikerAngleIndex, 0);
}

TEST_F(AimTest, APathThatNeverMeetsAnythingIsCutOff) {
    openTable({{kWhite, {540, 700}}});
    // A level path at y 400 stays 300 below the disc and runs between the side walls without end,
    // so only the limit stops it.
    const AimPredictor across = trace(0, Detail::Bullseye, {400, 400});
    EXPECT_EQ(std::ssize(across.sketch.strikerMarkers), AimPredictor::kMaxStrikerBounces);
    EXPECT_TRUE(game.logged("break it"));
    // On the disc's own height the disc is the one that bounces from side to side without end.
    EXPECT_EQ(std::ssize(trace(0, Detail::Bullseye, {400, 700}).sketch.diskMarkers),
              AimPredictor::kMaxDiskContacts);
}

TEST_F(AimTest, ADiscAgainstACushionBouncesWhereItStands) {
    for (const Vec2 disk : {Vec2{540, 63.6f}, Vec2{63.6f, 400}, Vec2{1016.4f, 400}, Vec2{600, 1016.4f}}) {
        openTable({{kWhite, disk}});
        const AimPredictor traced =
            trace(PhysicsCalculations::calculateAngle({540, 216}, disk), Detail::Bullseye);
        // The disc has no room to move, so its first contact after the hit is the wall behind it.
        ASSERT_TRUE(traced.prediction.hitNodes[1].isWall());
        EXPECT_LT((traced.sketch.diskMarkers.at(0) - disk).length(), 4);
        const Vec2 onward = PhysicsCalculations::calculatePointAtDistanceWithAngle(
            disk, traced.prediction.targetAngles[0], 50);
        // A point 50 further along the new heading must be nearer the middle of the table, or the
        // disc would be going into the cushion.
        EXPECT_LT((onward - Vec2{540, 540}).length(), (disk - Vec2{540, 540}).length());
    }
}

// The bullseye's leg ends well short of the cushion, and a shallow one beside a side wall is no lower than a
// steep one above the bottom wall, so the height of the end cannot tell the walls apart.
TEST_F(AimTest, EveryBounceReflectsAtTheWallThatWasHit) {
    openTable({{kWhite, {540, 216}}});
    // With no discs left, a path can only meet a wall or a pocket.
    tableToArrange().setLayout({});
    for (double heading = -kPi + 0.01; heading < kPi; heading += 0.02) {
        const AimPredictor traced = trace(heading, Detail::Bullseye);
        // A pocket takes the striker, so there is no bounce to check.
        if (!traced.sketch.firstHit.isWall()) continue;
        // The wall with the shorter way along the heading is the one hit. At heading 0.3 the side
        // is 470 / 0.955 = 492 away and the top 789 / 0.296 = 2670, so the cosine changes its sign
        // and the sine stays.
        const double toSide = (505 - 35) / std::abs(std::cos(heading));
        const double toEnd = (std::sin(heading) > 0 ? 1005 - 216 : 216 - 75) / std::abs(std::sin(heading));
        const double next = traced.prediction.strikerAngles[0];
        EXPECT_NEAR(std::cos(next), toSide < toEnd ? -std::cos(heading) : std::cos(heading), 1e-4) << heading;
        EXPECT_NEAR(std::sin(next), toSide < toEnd ? std::sin(heading) : -std::sin(heading), 1e-4) << heading;
    }
}

TEST_F(AimTest, TheStrokeFollowsThePredictedDirections) {
    // At 0.51 the striker meets the right wall near y 479, well below the disc, and reaches the
    // disc only on its way back.
    openTable({{kWhite, {700, 670}}});
    ASSERT_TRUE(player.aimAlong(0.51));
    const AimPrediction predicted = board().aimPrediction();
    ASSERT_EQ(predicted.hitNodes[0], Collider::ofDisk(kWhite));
    ASSERT_EQ(predicted.aimHitFlags[0], 1);
    ASSERT_TRUE(player.pull(1));

    const auto headingOf = [](const PieceSprite& piece) {
        return PhysicsCalculations::calculateAngle({}, piece.body().velocity());
    };
    // A negative x velocity means that the striker has come off the right wall.
    ASSERT_TRUE(game.runUntil([] { return table().striker().body().velocity().x < 0; }));
    game.step();
    EXPECT_NEAR(headingOf(table().striker()), predicted.strikerAngles[0], 1e-4);
    ASSERT_TRUE(game.runUntil([] { return !table().disk(kWhite).body().atRest; }));
    game.step();
    EXPECT_NEAR(headingOf(table().disk(kWhite)), predicted.targetHitAngle, 1e-4);
}

TEST_F(AimTest, ABarredBackShotKeepsTheLastLegalAim) {
    openBotMatch(Seat::Lower, {.backshotsAllowed = false});
    // The second aim points down, behind the striker, and is refused, so line and stroke both keep
    // to the first.
    ASSERT_TRUE(player.aimAlong(0.2) && player.aimAlong(-0.8));
    EXPECT_GT(bands().at(0).to.y, 216);
    ASSERT_TRUE(player.pull(0.2f));
    EXPECT_GT(table().striker().body().velocity().y, 0);
}

TEST_F(AimTest, TheLineTurnsRedOnADiscThatMustNotBePlayed) {
    const auto isRedOn = [this](int id) {
        return player.aimAt(table().disk(id).position()) && bands().at(0).color.g == 0;
    };
    openBotMatch();
    // One white disc is left to the player and the queen is still on the table.
    std::vector<Table::PlacedDisk> disks{{kQueenId, {300, 540}}, {kWhite, {540, 540}}, {kBlack, {780, 540}}};
    matchsetup::arrange(board(), disks);
    EXPECT_FALSE(isRedOn(kQueenId));
    EXPECT_TRUE(isRedOn(kWhite)) << "the last disc, before the queen";

    // With a second white disc the first may be played again, and the opponent's black one may
    // not.
    disks.push_back({kWhite + 1, {540, 900}});
    matchsetup::arrange(board(), disks);
    EXPECT_FALSE(isRedOn(kWhite));
    EXPECT_TRUE(isRedOn(kBlack));

    // In a timed game the colour of a disc does not matter.
    openTable(disks);
    EXPECT_FALSE(isRedOn(kBlack));
}

}  // namespace
