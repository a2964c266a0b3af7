#pragma once

#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/platform/Texture.h"

namespace engine {

/// One frame as a list of triangles in world space. The nodes fill it and the window draws it.
class Canvas {
public:
    struct Vertex {
        Vec2 position;
        /// Premultiplied.
        Color color;
        /// Fractions of the texture, from its top-left corner.
        Vec2 uv;

        bool operator==(const Vertex&) const = default;
    };

    /// Consecutive triangles that can be drawn in one call.
    struct Batch {
        /// Null for plain colour.
        RefPtr<Texture> texture;
        Rect clip;
        std::size_t firstVertex = 0;
        std::size_t vertexCount = 0;
        bool translucent = false;
        /// Fills the screen, so that all before it is hidden if its texture has no transparent pixel.
        bool coversScreen = false;

        bool operator==(const Batch&) const = default;
    };

    static constexpr Rect kWholeTexture{0, 0, 1, 1};

    /// Starts a new frame.
    void reset(Size screen);

    /// Fills `rect`, given in the space of `toWorld`, with the part `uv` of the texture.
    void drawQuad(Texture* texture, const Transform& toWorld, const Rect& rect, Color color, float opacity,
                  const Rect& uv = kWholeTexture);
    /// A convex outline in world space, counter-clockwise, with a soft edge.
    void drawConvex(std::span<const Vec2> outline, Color color, float opacity);

    /// In world space.
    const Rect& clip() const { return currentClip; }
    void setClip(const Rect& rect) { currentClip = rect; }

    Size screen() const { return screenRect.size(); }
    const std::vector<Vertex>& vertices() const { return triangles; }
    const std::vector<Batch>& batches() const { return batchList; }

    /// The same triangles, pictures and clips: the same picture on the screen.
    bool operator==(const Canvas&) const = default;
    /// The same but that corners and clips may lie up to `shift` apart in either direction, in world space.
    bool looksLike(const Canvas& other, float shift) const;

private:
    Batch& batchFor(Texture* texture);
    void addTriangle(const Vertex& a, const Vertex& b, const Vertex& c);

    Rect screenRect;
    Rect currentClip;
    std::vector<Vertex> triangles;
    std::vector<Batch> batchList;
};

}  // namespace engine
