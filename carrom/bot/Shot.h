#pragma once

#include "engine/core/Geometry.h"

/// A stroke that the computer opponent has in mind.
struct Shot {
    engine::Vec2 strikerPosition;
    float angle = 0;
};
