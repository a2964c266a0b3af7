/*
 * Turns a striker's catalogue row into the picture, shot power, aim length and turn time that its
 * side plays with.
 */
#pragma once

#include <string>

#include "App/StrikerCatalogue.h"
#include "Match/Board/Striker.h"
#include "carrom/rules/TurnTimer.h"
#include "carrom/table/StrikerStrength.h"

/// What a side's striker means for its play.
struct StrikerValues {
    static constexpr int baseTurnTime = TurnTimer::kBaseSeconds;

    StrikerValues() = default;
    // The times add up: a `timeValue` of 2 with 3 extra seconds gives `baseTurnTime` + 5.
    explicit StrikerValues(const StrikerRow& row, int extraSeconds = 0)
        : strikerImage("gameplay_" + row.strikerImage),
          shotPower(StrikerStrength::of(row.powerValue, row.aimValue).shotPower),
          aimLength(StrikerStrength::of(row.powerValue, row.aimValue).aimLength),
          turnTime(baseTurnTime + row.timeValue + extraSeconds) {}

    std::string strikerImage;
    float shotPower = Striker::DEFAULT_POWER;
    float aimLength = 0;
    int turnTime = baseTurnTime;
};
