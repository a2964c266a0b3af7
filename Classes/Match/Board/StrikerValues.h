#pragma once

#include <string>

#include "App/Commons.h"
#include "App/StrikerCatalogue.h"
#include "Match/Board/Striker.h"

/// What a side's striker means for its play.
struct StrikerValues {
    static constexpr int baseTurnTime = 20;

    StrikerValues() = default;
    explicit StrikerValues(const StrikerRow& row, int extraSeconds = 0)
        : strikerImage("gameplay_" + row.strikerImage),
          shotPower(computeStrikerPower(row.powerValue)),
          aimLength(Commons::calculateAimLength(row.aimValue)),
          turnTime(baseTurnTime + row.timeValue + extraSeconds) {}

    /// Only every second point of power counts.
    static float computeStrikerPower(int powerValue) {
        const int bonus = powerValue / 2;
        return Striker::DEFAULT_POWER + static_cast<float>(bonus);
    }

    std::string strikerImage;
    float shotPower = Striker::DEFAULT_POWER;
    float aimLength = 0;
    int turnTime = baseTurnTime;
};
