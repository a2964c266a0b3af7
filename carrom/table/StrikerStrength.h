#pragma once

#include "carrom/table/PiecePhysics.h"

/// What a striker's row of the tables makes of its strokes: how hard it strikes and how far its aim reaches,
/// and the seconds that it adds to its side's turns.
struct StrikerStrength {
    float shotPower = StrikerPhysics::DEFAULT_POWER;
    float aimLength = 0;
    int timeValue = 0;

    /// Only every second point of power counts.
    static constexpr StrikerStrength of(int powerValue, int aimValue, int timeValue = 0) {
        const int bonus = powerValue / 2;
        return {.shotPower = StrikerPhysics::DEFAULT_POWER + static_cast<float>(bonus),
                .aimLength = static_cast<float>(aimValue) * 10 + 50,
                .timeValue = timeValue};
    }
};
