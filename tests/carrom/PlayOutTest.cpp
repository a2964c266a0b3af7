// A stroke played out by carrom alone: no scene, no pictures, no clock but the steps it takes.
#include "carrom/table/PlayOut.h"

#include <gmock/gmock.h>

#include "carrom/table/PiecePhysics.h"

using engine::Vec2;

namespace {

// Positions and sizes share one unit, so the tests can place discs by plain coordinates.
const BoardGeometry kGeometry{
    .board = {1080, 1080}, .striker = {76, 76}, .disk = {51, 51}, .pocket = {60, 60}};
constexpr int kWhite = 2;
constexpr int kBlack = 11;
// In a straight line from the middle of the lower baseline to the upper left pocket.
constexpr Vec2 kStriker{540, 216};
constexpr Vec2 kSitter{155, 871};

// The direction is brought to length 1, so that `pull` alone sets the strength; `towards` must
// therefore differ from kStriker. The mover is player one with white, which makes the black disc a
// wrong first touch.
StrokeStart sitter(Vec2 towards, float pull) {
    Turns turns;
    turns.playerOne.colour = DiskType::White;
    turns.playerTwo.colour = DiskType::Black;
    const Vec2 way = (towards - kStriker) * (1 / (towards - kStriker).length());
    return {.layout = {{kWhite, kSitter}, {kBlack, {900, 300}}},
            .turns = turns,
            .stroke = {.strikerPosition = kStriker,
                       .impulse = way * (2160 * pull * StrikerPhysics::DEFAULT_POWER)},
            .damping = Damping::Normal};
}

// Turns the whole stroke half a circle about the board's middle, which is why the impulse changes
// sign on both axes. The start is taken by value, so the caller's stroke stays as it was.
StrokeStart turned(StrokeStart start) {
    for (PlacedDisk& disk : start.layout) {
        disk.position = kGeometry.mirrored(disk.position);
    }
    start.stroke.strikerPosition = kGeometry.mirrored(start.stroke.strikerPosition);
    start.stroke.impulse = -start.stroke.impulse;
    start.mirrored = true;
    return start;
}

TEST(PlayOutTest, ASitterDropsAndTheStrokeIsJudged) {
    const TurnResult potted = playOut(kGeometry, sitter(kSitter, 0.4f));
    EXPECT_THAT(potted.potted, testing::ElementsAre(kWhite));
    EXPECT_EQ(potted.foul, Foul::None);
    // Two discs were laid out and one dropped, so one position is left.
    EXPECT_EQ(potted.positions.size(), 1U);

    const TurnResult wrong = playOut(kGeometry, sitter({900, 300}, 0.3f));
    EXPECT_EQ(wrong.foul, Foul::WrongFirstContact);
}

TEST(PlayOutTest, TheOtherDeviceEndsInTheImageOfTheMoversStroke) {
    for (const float pull : {0.2f, 0.6f, 1.0f}) {
        // Aiming 30 to the side sends the striker off the disc's centre, so the pieces part at an
        // angle and the comparison covers more than a straight shot.
        const StrokeStart start = sitter(kSitter + Vec2{30, 0}, pull);
        const TurnResult mover = playOut(kGeometry, start);
        EXPECT_EQ(playOut(kGeometry, start), mover) << "the same stroke ends the same way every time";

        const TurnResult other = playOut(kGeometry, turned(start));
        EXPECT_EQ(other.potted, mover.potted);
        // The loop indexes both lists by the mover's length, so a difference has to end the test
        // here.
        ASSERT_EQ(other.positions.size(), mover.positions.size());
        for (std::size_t i = 0; i < mover.positions.size(); ++i) {
            // Mirrored coordinates round differently in floating point, so the images agree
            // closely but need not be equal.
            EXPECT_LT((other.positions[i] - kGeometry.mirrored(mover.positions[i])).length(), 0.002) << pull;
        }
    }
}

}  // namespace
