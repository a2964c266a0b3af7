#pragma once

#include "engine/core/Geometry.h"

/// A disc in play, and where it lies.
struct PlacedDisk {
    int id = 0;
    engine::Vec2 position;

    bool operator==(const PlacedDisk&) const = default;
};
