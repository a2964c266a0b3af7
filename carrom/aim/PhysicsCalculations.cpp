/*
 * Stateless geometry on points, angles and sizes. Directions and distances are worked out in
 * double from float coordinates, and points and lengths are narrowed to float only at the end. The
 * overlap test and the point past a line's end both build on the one distance function.
 */
#include "carrom/aim/PhysicsCalculations.h"

#include <cmath>

using namespace engine;

double PhysicsCalculations::calculateAngle(Vec2 a, Vec2 b) {
    return std::atan2(static_cast<double>(b.y) - a.y, static_cast<double>(b.x) - a.x);
}

// A level aim, sine 0, counts as down, so up and down never both hold.
bool PhysicsCalculations::isAngleFacingDown(double angle) {
    return std::sin(angle) >= 0;
}

double PhysicsCalculations::calculateSquaredDistance(Vec2 a, Vec2 b) {
    const double x = static_cast<double>(b.x) - a.x;
    const double y = static_cast<double>(b.y) - a.y;
    return x * x + y * y;
}

float PhysicsCalculations::calculateDistance(Vec2 a, Vec2 b) {
    return static_cast<float>(std::sqrt(calculateSquaredDistance(a, b)));
}

Vec2 PhysicsCalculations::calculatePointAtDistanceWithAngle(Vec2 point, double angle, double distance) {
    return {static_cast<float>(point.x + distance * std::cos(angle)),
            static_cast<float>(point.y + distance * std::sin(angle))};
}

// Coincident points have no direction, so b itself comes back instead of a division by zero.
Vec2 PhysicsCalculations::calculateANewPointOnLine(Vec2 a, Vec2 b, float beyond) {
    const float length = calculateDistance(a, b);
    return length > 0 ? b + (b - a) * (beyond / length) : b;
}

PhysicsCalculations::Line PhysicsCalculations::calculateParallelLine(Vec2 a, Vec2 b, float offset) {
    const Vec2 shift = Vec2{b.y - a.y, a.x - b.x} * (offset / calculateDistance(a, b));
    return {a + shift, b + shift};
}

// A 30 by 30 picture gives hypot(10, 10), about 14.1, a little under its half width of 15.
float PhysicsCalculations::calculateRadiusOfSprite(Size size) {
    return std::hypot(size.width / 3, size.height / 3);
}

float PhysicsCalculations::calculateSmallRadiusOfSprite(Size size) {
    return std::hypot(size.width / 3.5f, size.height / 3.5f);
}

bool PhysicsCalculations::isSpritesOverLapping(Vec2 centre1, float radius1, Vec2 centre2, float radius2) {
    return radius1 + radius2 > calculateDistance(centre1, centre2);
}
