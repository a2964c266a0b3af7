// What decides the computer opponent's turns, apart from any board.

#include <gmock/gmock.h>

#include <numbers>

#include "carrom/bot/AimTurn.h"
#include "carrom/bot/BotLevel.h"
#include "carrom/bot/BotRandom.h"
#include "carrom/bot/ShotPlan.h"

namespace {

TEST(BotLevelTest, FollowsTheShownLevel) {
    // The pairs stand on both sides of a change, as 5 and 6 or 72 and 73 do; 102 and 138 show the
    // level staying at 15.
    const std::pair<int, int> cases[] = {{0, 1},   {5, 1},   {6, 2},    {10, 2},   {11, 3},
                                         {72, 10}, {73, 11}, {101, 14}, {102, 15}, {138, 15}};
    for (const auto& [shown, level] : cases) {
        EXPECT_EQ(BotLevel::fromShownLevel(shown), level) << shown;
    }
}

TEST(ShotPlanTest, EachFillingHoldsItsShareOfPerfectTurnsAndThoseGivenBack) {
    ShotPlan plan(12);
    BotRandom random(7);
    const auto perfectAmong = [&](int turns) {
        int perfect = 0;
        while (turns-- > 0) {
            perfect += plan.draw(random);
        }
        return perfect;
    };
    EXPECT_EQ(perfectAmong(50), 12);
    const int first = perfectAmong(1);
    plan.giveBackPerfect();
    // These 51 draws hold the second filling's 12 perfect turns and the one given back, so the sum
    // is 13 whether or not the single draw was perfect.
    EXPECT_EQ(first + perfectAmong(50), 13);
}

// From straight ahead the aim turns up to 4.7 and down through 0 beyond, a full circle for straight ahead
// itself, and ends on the target exactly.
TEST(AimTurnTest, TakesTheWayThatTheTargetCallsForAndEndsOnIt) {
    constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
    struct Case {
        float target;
        bool passesZero;
        int steps;
    };
    // The steps follow from the way's length at about 0.02 a step: 4.8 is reached by 1.57 down to
    // zero and 1.48 beyond, 3.05 in all, hence 153.
    const Case cases[] = {{3.0f, false, 72},    {4.7f, false, 157}, {4.8f, true, 153},
                          {kHalfPi, true, 315}, {1.0f, false, 29},  {-1.0f, false, 29}};
    for (const auto& [target, passesZero, steps] : cases) {
        SCOPED_TRACE(target);
        AimTurn turn(target);
        bool wrapped = false;
        int taken = 0;
        while (!turn.step()) {
            // Only a turn down through zero comes this close to the full circle; the way up ends
            // near 4.7.
            wrapped |= turn.aimAngle() > 2 * std::numbers::pi_v<float> - AimTurn::turnStep;
            ++taken;
        }
        EXPECT_EQ(turn.aimAngle(), std::abs(target));
        EXPECT_EQ(wrapped, passesZero);
        // The step that returns true is not counted in the loop, so one is added.
        EXPECT_NEAR(taken + 1, steps, 1);
    }
}

}  // namespace
