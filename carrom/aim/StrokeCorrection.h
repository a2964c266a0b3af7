#pragma once

#include <optional>

#include "carrom/aim/AimPrediction.h"
#include "engine/core/Geometry.h"

/// A piece that has just left a contact, and the direction that the aim promised for it.
struct StrokeCorrection {
    Collider piece;
    double angle = 0;

    /// The correction that is due when these two part, if any. It is taken out of the prediction: each
    /// direction serves one contact.
    static std::optional<StrokeCorrection> take(AimPrediction& prediction, Collider a, Collider b);

    /// The same speed in the promised direction.
    engine::Vec2 applyTo(engine::Vec2 velocity) const;
};
