/*
 * Checks striker placing, disc placing, stroke correction and the physics clock on plain values,
 * without opening a match. The placing tests share kGeometry, while the last two feed one changing
 * object call by call. There a result depends on the calls before it, so the order of the rows and
 * lines matters.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "Match/Scene/PhysicsClock.h"
#include "carrom/aim/StrokeCorrection.h"
#include "carrom/table/Baseline.h"

using engine::Vec2;

namespace {

const BoardGeometry kGeometry{.board = {1080, 1080}, .striker = {76, 76}, .disk = {51, 51}};
constexpr float kY = 216;

TEST(BaselineTest, ADragStaysBetweenTheEndsAndNearTheLine) {
    const Baseline baseline(kGeometry, Seat::Lower, {});
    // The end itself is refused during a drag, though released() may settle on 270. NAN compares
    // false with everything, so a plain test for "outside the ends" would let it through.
    EXPECT_FALSE(baseline.dragged({270, kY}));
    EXPECT_FALSE(baseline.dragged({813, kY}));
    EXPECT_FALSE(baseline.dragged({NAN, kY}));
    EXPECT_FLOAT_EQ(baseline.dragged({400, 900})->y, kY + 1080.0f / 53);
}

TEST(BaselineTest, AReleasedStrikerFindsTheNearestLegalPlace) {
    struct Case {
        const char* name;
        std::vector<Vec2> disks;
        Vec2 released, expected;
    };
    // The striker keeps about 61 from a disc's centre: one at 510 sends it to 449. Near an end it
    // stands either on the end or clear of the circle, so when a disc at 235 blocks 270, a release
    // at 300 goes to 310.8. With nothing free it still lands on the baseline, only 37 from the
    // disc at 580.
    const Case cases[] = {
        {"free, off the line", {}, {400, 226}, {400, 226}},
        {"on the left circle", {}, {300, 226}, {270, kY}},
        {"on the right circle", {}, {780, kY}, {812, kY}},
        {"left of a disc", {{510, kY}}, {500, kY}, {449, kY}},
        {"a tie goes right", {{512, kY}}, {512, kY}, {573.2f, kY}},
        {"the end is taken", {{235, kY}}, {300, kY}, {310.8f, kY}},
        {"only the end is free",
         {{350, kY}, {450, kY}, {550, kY}, {650, kY}, {760, kY}},
         {640, kY},
         {270, kY}},
        {"nothing is free",
         {{280, kY}, {380, kY}, {480, kY}, {580, kY}, {680, kY}, {780, kY}},
         {600, 220},
         {617.1f, kY}},
    };
    for (const Case& c : cases) {
        const Vec2 spot = Baseline(kGeometry, Seat::Lower, c.disks).released(c.released);
        EXPECT_NEAR(spot.x, c.expected.x, 0.1) << c.name;
        EXPECT_NEAR(spot.y, c.expected.y, 0.1) << c.name;
    }
}

TEST(BoardGeometryTest, ADiscGoesBackToTheFirstFreePointOrElseNearTheCentre) {
    const std::vector<Vec2> points = kGeometry.layoutPoints();
    EXPECT_EQ(kGeometry.placeForDisk(points, {}), points[0]);
    EXPECT_EQ(kGeometry.placeForDisk(points, std::vector<Vec2>{{540, 560}}), points[1]);

    // Eighteen discs are enough to cover all nineteen points.
    std::vector<Vec2> disks(points.begin() + 1, points.end());
    // Halfway between the first two points, this disc blocks both, and the others lie on the
    // remaining points.
    disks[0] = (points[0] + points[1]) / 2;
    const Vec2 spot = kGeometry.placeForDisk(points, disks);
    EXPECT_LT((spot - points[0]).length(), 200);
    for (const Vec2 disk : disks) {
        EXPECT_GT((spot - disk).length(), 48);
    }
    EXPECT_EQ(kGeometry.placeForDisk(kGeometry.mirrored(points), kGeometry.mirrored(disks)),
              kGeometry.mirrored(spot));
}

constexpr Collider kStriker{Collider::Kind::Striker};
constexpr Collider kWall{Collider::Kind::Wall};
constexpr Collider kAimed = Collider::ofDisk(4);
constexpr Collider kSecond = Collider::ofDisk(12);
constexpr Collider kOther = Collider::ofDisk(13);

TEST(StrokeCorrectionTest, EachDirectionServesOneContactOfItsOwnPiece) {
    AimPrediction prediction{.hitNodes = {kAimed, kSecond},
                             .strikerAngles = {0.1, 0.2, 0.3, 0.4, 0.5},
                             .targetHitAngle = 1,
                             .targetAngles = {2, NAN},
                             .strikerAngleIndex = 3,
                             .targetAngleIndex = 1};
    struct Parting {
        Collider a, b, corrected;
        double angle;
    };
    // All rows use up the same prediction. The striker's angles start at index 3, so two wall
    // contacts take 0.4 and 0.5 and the third finds none left. The second disc takes 2, the first
    // of targetAngles.
    const Parting partings[] = {
        {kWall, kStriker, kStriker, 0.4}, {kStriker, kWall, kStriker, 0.5}, {kStriker, kWall, {}, 0},
        {kStriker, kOther, {}, 0},        {kAimed, kStriker, kAimed, 1},    {kStriker, kAimed, {}, 0},
        {kAimed, kWall, {}, 0},           {kOther, kSecond, kSecond, 2},    {kAimed, kSecond, {}, 0},
    };
    for (const Parting& parting : partings) {
        const StrokeCorrection taken =
            StrokeCorrection::take(prediction, parting.a, parting.b).value_or(StrokeCorrection{});
        EXPECT_EQ(taken.piece, parting.corrected) << &parting - partings;
        EXPECT_EQ(taken.angle, parting.angle) << &parting - partings;
    }
}

TEST(PhysicsClockTest, KeepsPartOfAStepButDropsWholeStepsBeyondFour) {
    PhysicsClock clock;
    EXPECT_EQ(clock.advance(0.002f), 0);
    EXPECT_EQ(clock.advance(0.002f), 1);
    // A step is over 2 and at most 4 milliseconds, so at least eight are due here. Four run, and
    // the zero advance that follows shows that the rest were not saved up.
    EXPECT_EQ(clock.advance(1.0f / 30), 4);
    EXPECT_EQ(clock.advance(0), 0);
    EXPECT_EQ(clock.advance(1.0f / 60), 4);
}

}  // namespace
