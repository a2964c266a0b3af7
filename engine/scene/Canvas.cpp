/*
 * Turns quads and convex outlines into one list of triangles, and groups neighbours that share a
 * texture and a clip into batches. Each drawing call first settles the batch, then adds triangles
 * to the last one, so the order of calls is the order of drawing. Colours are premultiplied on the
 * way in. Clipping is left to whoever draws: the clip is stored with the batch, and the corners
 * are not cut.
 */
#include "engine/scene/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// How wide the soft edge of a shape is, in design units.
constexpr float kFeather = 1.5f;

// Scales alpha along with the colour: an opaque 200 at opacity 0.5 becomes 100 with an alpha of
// 128.
Color premultiply(Color color, float opacity) {
    const float alpha = static_cast<float>(color.a) / 255 * opacity;
    const auto scaled = [alpha](float value) {
        return static_cast<std::uint8_t>(std::lround(value * alpha));
    };
    return {scaled(color.r), scaled(color.g), scaled(color.b), scaled(255)};
}

}  // namespace

void Canvas::reset(Size screen) {
    screenRect = currentClip = {0, 0, screen.width, screen.height};
    triangles.clear();
    batchList.clear();
}

// Compares the lists in order. Only positions and clip corners get the leeway; colours, texture
// coordinates and batch limits must match exactly.
bool Canvas::looksLike(const Canvas& other, float shift) const {
    const auto near = [shift](Vec2 a, Vec2 b) {
        return std::abs(a.x - b.x) <= shift && std::abs(a.y - b.y) <= shift;
    };
    const auto sameBatch = [&](const Batch& a, const Batch& b) {
        return a.texture == b.texture && a.firstVertex == b.firstVertex && a.vertexCount == b.vertexCount &&
               a.translucent == b.translucent && a.coversScreen == b.coversScreen &&
               near({a.clip.minX(), a.clip.minY()}, {b.clip.minX(), b.clip.minY()}) &&
               near({a.clip.maxX(), a.clip.maxY()}, {b.clip.maxX(), b.clip.maxY()});
    };
    const auto sameVertex = [&](const Vertex& a, const Vertex& b) {
        return a.color == b.color && a.uv == b.uv && near(a.position, b.position);
    };
    return screenRect == other.screenRect && std::ranges::equal(batchList, other.batchList, sameBatch) &&
           std::ranges::equal(triangles, other.triangles, sameVertex);
}

void Canvas::drawQuad(Texture* texture, const Transform& toWorld, const Rect& rect, Color color,
                      float opacity, const Rect& uv) {
    const Rect bounds = toWorld.apply(rect);
    const Rect seen = bounds.intersection(currentClip);
    const Color tint = premultiply(color, opacity);
    // Nothing to see, so no batch is opened: an empty one would split neighbours that could be
    // drawn together.
    if (seen.width <= 0 || seen.height <= 0 || tint.a == 0) return;

    Batch& batch = batchFor(texture);
    const bool upright = toWorld.xAxis.y == 0 && toWorld.yAxis.x == 0;
    batch.translucent |= tint.a < 255;
    // The bounds of a turned quad can fill the screen while its corners leave gaps, so only an
    // unturned one counts. Up to one unit may be missing in each direction.
    batch.coversScreen |= upright && seen.width > screenRect.width - 1 && seen.height > screenRect.height - 1;

    // World y points up but texture v runs down from the top, so the lower corners take the larger
    // v.
    const Vertex bottomLeft{toWorld.apply(Vec2{rect.minX(), rect.minY()}), tint, {uv.minX(), uv.maxY()}};
    const Vertex bottomRight{toWorld.apply(Vec2{rect.maxX(), rect.minY()}), tint, {uv.maxX(), uv.maxY()}};
    const Vertex topRight{toWorld.apply(Vec2{rect.maxX(), rect.maxY()}), tint, {uv.maxX(), uv.minY()}};
    const Vertex topLeft{toWorld.apply(Vec2{rect.minX(), rect.maxY()}), tint, {uv.minX(), uv.minY()}};
    addTriangle(bottomLeft, bottomRight, topRight);
    addTriangle(bottomLeft, topRight, topLeft);
}

// Fills the outline as a fan from its first point, then adds a strip around it that fades to
// nothing. Four points give 2 + 8 = 10 triangles.
void Canvas::drawConvex(std::span<const Vec2> outline, Color color, float opacity) {
    const std::size_t count = outline.size();
    if (count < 3) return;
    batchFor(nullptr).translucent = true;

    const Color fill = premultiply(color, opacity);
    const auto inner = [&](std::size_t i) { return Vertex{outline[i % count], fill}; };
    const auto outer = [&](std::size_t i) {
        const Vec2 point = outline[i % count];
        // Repeated points give an edge of no length, which must not be divided by.
        const auto direction = [](Vec2 edge) { return edge.length() > 0 ? edge / edge.length() : Vec2{}; };
        const Vec2 along = direction(direction(outline[(i + 1) % count] - point) +
                                     direction(point - outline[(i + count - 1) % count]));
        // Turning the averaged direction clockwise points outward only for a counter-clockwise
        // outline. At a square's corner the point moves 1.5 along the diagonal, about 1.06 from
        // either side.
        return Vertex{point + Vec2{along.y, -along.x} * kFeather, {0, 0, 0, 0}};
    };
    for (std::size_t i = 1; i + 1 < count; ++i)
        addTriangle(inner(0), inner(i), inner(i + 1));
    for (std::size_t i = 0; i < count; ++i) {
        addTriangle(inner(i), outer(i), outer(i + 1));
        addTriangle(inner(i), outer(i + 1), inner(i + 1));
    }
}

// Looks only at the last batch, since joining an earlier one would change what lies on top.
// Textures A, B, A make three batches. The reference holds until the next batch is added.
Canvas::Batch& Canvas::batchFor(Texture* texture) {
    if (batchList.empty() || batchList.back().texture != texture || batchList.back().clip != currentClip) {
        batchList.push_back({texture, currentClip, triangles.size()});
    }
    return batchList.back();
}

// Needs batchFor() to have run first, as it counts the corners in the last batch.
void Canvas::addTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    triangles.insert(triangles.end(), {a, b, c});
    batchList.back().vertexCount += 3;
}

}  // namespace engine
