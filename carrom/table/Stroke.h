#pragma once

#include "carrom/aim/AimPrediction.h"
#include "engine/core/Geometry.h"

/// Everything that decides how a stroke plays out on a given table.
struct Stroke {
    engine::Vec2 strikerPosition;
    engine::Vec2 impulse;
    AimPrediction prediction;
    bool powder = false;
};
