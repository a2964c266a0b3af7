#pragma once

#include <vector>

#include "carrom/table/Collider.h"
#include "engine/core/Geometry.h"

/// What the player is shown of an aim, in the board's space.
struct AimSketch {
    /// The strip that a piece sweeps.
    struct Band {
        engine::Vec2 from;
        engine::Vec2 to;
        float radius = 0;
    };

    /// What the striker runs into before any bounce. It decides the colour.
    Collider firstHit;
    std::vector<Band> bands;
    /// Where the striker, and the disc that it hits, will be when they meet something.
    std::vector<engine::Vec2> strikerMarkers;
    std::vector<engine::Vec2> diskMarkers;
};
