/*
 * Checks that a setting written before a restart survives it.
 */
#include "engine/platform/Settings.h"
#include "tests/driver/GameTest.h"

using namespace engine;

TEST_F(GameTest, ARestartKeepsTheSettings) {
    settings().setInt("kept", 7);
    game.restart();
    EXPECT_EQ(settings().getInt("kept"), 7);
}
