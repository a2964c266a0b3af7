#pragma once

#include <gmock/gmock.h>

#include "tests/driver/GameDriver.h"

/// A freshly installed game. A test fails when the game asks for a resource that is not there, or lets the
/// screen go stale.
class GameTest : public testing::Test {
protected:
    explicit GameTest(DriverOptions options = {}) : game(withFramesChecked(std::move(options))) {}
    ~GameTest() override {
        EXPECT_THAT(game.missingResources(), testing::IsEmpty());
        EXPECT_THAT(game.staleFrames(), testing::IsEmpty());
    }

    GameDriver game;

private:
    static DriverOptions withFramesChecked(DriverOptions options) {
        options.checkFrames = true;
        return options;
    }
};
