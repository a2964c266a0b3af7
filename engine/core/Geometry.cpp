/*
 * Computes overlaps of rectangles and maps points and rectangles through affine transforms, which
 * can be chained and undone.
 */
#include "engine/core/Geometry.h"

#include <algorithm>
#include <limits>

namespace engine {

Rect Rect::intersection(const Rect& other) const {
    const float left = std::max(x, other.x);
    const float bottom = std::max(y, other.y);
    // Rectangles that lie apart would give a negative extent here, so it is held at zero.
    return {left, bottom, std::max(0.0f, std::min(maxX(), other.maxX()) - left),
            std::max(0.0f, std::min(maxY(), other.maxY()) - bottom)};
}

Rect Transform::apply(const Rect& rect) const {
    const Vec2 corner = apply(Vec2{rect.x, rect.y});
    const Vec2 across = xAxis * rect.width;
    const Vec2 up = yAxis * rect.height;
    // A mapped side that points left or down pulls the minimum corner with it. A quarter turn with
    // axes (0, 1) and (-1, 0) takes a 2 by 1 rectangle at the origin to x -1, y 0, width 1, height
    // 2.
    return {corner.x + std::min(across.x, 0.0f) + std::min(up.x, 0.0f),
            corner.y + std::min(across.y, 0.0f) + std::min(up.y, 0.0f), std::abs(across.x) + std::abs(up.x),
            std::abs(across.y) + std::abs(up.y)};
}

Transform Transform::operator*(const Transform& inner) const {
    return {xAxis * inner.xAxis.x + yAxis * inner.xAxis.y, xAxis * inner.yAxis.x + yAxis * inner.yAxis.y,
            apply(inner.origin)};
}

Transform Transform::inverse() const {
    const float determinant = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
    if (determinant == 0) {
        constexpr float kInfinity = std::numeric_limits<float>::infinity();
        return {{}, {}, {kInfinity, kInfinity}};
    }
    Transform result{Vec2{yAxis.y, -xAxis.y} / determinant, Vec2{-yAxis.x, xAxis.x} / determinant, {}};
    // The origin of result is still zero here, so apply() uses the inverted axes alone. Scaling by
    // 2 with origin (10, 0) gives axes of 0.5 and origin (-5, 0), which takes 14 back to 2.
    result.origin = -result.apply(origin);
    return result;
}

}  // namespace engine
