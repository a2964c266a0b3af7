#pragma once

#include <array>
#include <cmath>

#include "carrom/table/Collider.h"

/// What an aim is expected to do. The stroke that follows is held to these directions.
struct AimPrediction {
    /// In place of a direction: no correction is due.
    static constexpr double UNSET_ANGLE = -100.2934583409438;

    /// Directions in radians, from -pi to pi, after each of a body's first five contacts.
    using Angles = std::array<double, 5>;
    static constexpr Angles kNoAngles{UNSET_ANGLE, UNSET_ANGLE, UNSET_ANGLE, UNSET_ANGLE, UNSET_ANGLE};

    static bool isSet(double angle) { return angle != UNSET_ANGLE && !std::isnan(angle); }

    /// What the striker meets after its bounces, what the disc that it hits meets first, and what is met
    /// after that disc's last predicted contact.
    std::array<Collider, 3> hitNodes;
    /// The striker's bounces, and the contacts of the disc that it hits.
    std::array<int, 2> aimHitFlags{};

    Angles strikerAngles = kNoAngles;
    /// The direction in which the striker sends its disc.
    double targetHitAngle = UNSET_ANGLE;
    Angles targetAngles = kNoAngles;

    /// While aiming, the last entry filled; during the stroke, the next one to apply.
    int strikerAngleIndex = -1;
    int targetAngleIndex = -1;

    /// The striker goes straight to a disc, and that straight into a pocket.
    bool isDirectPot() const { return hitNodes[0].isDisk() && hitNodes[1].isPocket() && aimHitFlags[0] == 0; }
};
