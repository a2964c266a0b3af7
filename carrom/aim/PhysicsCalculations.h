#pragma once

#include "engine/core/Geometry.h"

/// Plane geometry of the table. Angles are in radians, counter-clockwise from the x axis.
class PhysicsCalculations {
public:
    using Vec2 = engine::Vec2;

    struct Line {
        Vec2 from;
        Vec2 to;
    };

    /// The direction from a to b.
    static double calculateAngle(Vec2 a, Vec2 b);
    /// An aim angle points away from the stroke, so a positive sine sends the striker down the screen.
    static bool isAngleFacingDown(double angle);
    static bool isAngleFacingUp(double angle) { return !isAngleFacingDown(angle); }

    static double calculateSquaredDistance(Vec2 a, Vec2 b);
    static float calculateDistance(Vec2 a, Vec2 b);
    static Vec2 calculatePointAtDistanceWithAngle(Vec2 point, double angle, double distance);
    /// The point that lies `beyond` past b, seen from a. Negative values fall short of b.
    static Vec2 calculateANewPointOnLine(Vec2 a, Vec2 b, float beyond);
    /// The line moved to its right by `offset`.
    static Line calculateParallelLine(Vec2 a, Vec2 b, float offset);

    /// The radius within which a picture of this size keeps other pieces away when it is put down.
    static float calculateRadiusOfSprite(engine::Size size);
    /// The radius at which a moving piece is taken to meet another. It is less than the body's, because a
    /// fast piece sinks into what it hits before the contact is seen.
    static float calculateSmallRadiusOfSprite(engine::Size size);
    /// Circles that only touch do not overlap.
    static bool isSpritesOverLapping(Vec2 centre1, float radius1, Vec2 centre2, float radius2);
};
