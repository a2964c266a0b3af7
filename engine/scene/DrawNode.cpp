/*
 * Keeps bands and boxes in two lists and replays them at each draw, boxes first, so a band lies
 * over a box whichever was added earlier. The shapes stay until clear().
 */
#include "engine/scene/DrawNode.h"

#include <array>
#include <numbers>

#include "engine/scene/Canvas.h"

namespace engine {
namespace {

constexpr int kPointsPerCap = 13;

// The cap round `to` starts a quarter turn before the band's direction and sweeps 180 degrees, in
// steps of 180 / 12 = 15. The negated spokes make the cap round `from`, so the points run once
// round the shape. Equal ends give atan2(0, 0) = 0, and thus a circle.
std::array<Vec2, 2 * kPointsPerCap> outlineOf(const DrawNode::Segment& segment, const Transform& toWorld) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const Vec2 along = segment.to - segment.from;
    const float firstAngle = std::atan2(along.y, along.x) - kPi / 2;
    std::array<Vec2, 2 * kPointsPerCap> outline;
    for (int i = 0; i < kPointsPerCap; ++i) {
        const float angle = firstAngle + kPi * static_cast<float>(i) / (kPointsPerCap - 1);
        const Vec2 spoke = Vec2{std::cos(angle), std::sin(angle)} * segment.radius;
        outline[i] = toWorld.apply(segment.to + spoke);
        outline[i + kPointsPerCap] = toWorld.apply(segment.from - spoke);
    }
    return outline;
}

}  // namespace

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color color) {
    bands.push_back({from, to, radius, color});
    markDirty();
}

void DrawNode::drawRect(const Rect& rect, Color color) {
    boxes.push_back({rect, color});
    markDirty();
}

void DrawNode::clear() {
    // Clearing an already empty node causes no redraw.
    if (!bands.empty() || !boxes.empty()) markDirty();
    bands.clear();
    boxes.clear();
}

void DrawNode::draw(Canvas& canvas, const Transform& toWorld, float opacity) {
    for (const Box& box : boxes)
        canvas.drawQuad(nullptr, toWorld, box.rect, box.color, opacity);
    for (const Segment& band : bands)
        drawBand(band, canvas, toWorld, opacity);
}

void DrawNode::drawBand(const Segment& band, Canvas& canvas, const Transform& toWorld, float opacity) {
    canvas.drawConvex(outlineOf(band, toWorld), band.color, opacity);
}

}  // namespace engine
