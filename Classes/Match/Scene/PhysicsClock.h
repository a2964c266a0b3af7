#pragma once

#include <algorithm>
#include <cmath>

#include "carrom/table/TablePhysics.h"

/// Turns the time of the frames into physics steps of one length, so that a stroke plays out alike at any
/// frame rate.
class PhysicsClock {
public:
    static constexpr float kStep = TablePhysics::kStep;
    /// Time beyond this is dropped, so at 60 frames a second the table runs at six sevenths of real time.
    static constexpr int kMaxStepsPerTick = 4;

    /// The number of steps that are due after `seconds` more.
    int advance(float seconds) {
        stepAccumulator += seconds;
        const double steps = std::floor(stepAccumulator / kStep);
        stepAccumulator -= steps * kStep;
        return static_cast<int>(std::min<double>(steps, kMaxStepsPerTick));
    }

private:
    double stepAccumulator = 0;
};
