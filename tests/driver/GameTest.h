#pragma once

#include <gmock/gmock.h>

#include "tests/driver/GameDriver.h"

/// A freshly installed game. A test fails when the game asks for a resource that is not there.
class GameTest : public testing::Test {
protected:
    explicit GameTest(DriverOptions options = {}) : game(std::move(options)) {}
    ~GameTest() override { EXPECT_THAT(game.missingResources(), testing::IsEmpty()); }

    GameDriver game;
};
