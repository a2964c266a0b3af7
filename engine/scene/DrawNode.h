#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// Plain shapes with smooth edges, in the node's own space.
class DrawNode : public Node {
public:
    /// What a circle of `radius` sweeps between the two points: a band twice as wide, with round ends.
    struct Segment {
        Vec2 from;
        Vec2 to;
        float radius = 0;
        Color color;
    };

    /// For a node that draws a band as part of itself.
    static void drawBand(const Segment& band, Canvas& canvas, const Transform& toWorld, float opacity);

    void drawSegment(Vec2 from, Vec2 to, float radius, Color color);
    void drawRect(const Rect& rect, Color color);
    void clear();

    const std::vector<Segment>& segments() const { return bands; }

protected:
    void draw(Canvas& canvas, const Transform& toWorld, float opacity) override;

private:
    struct Box {
        Rect rect;
        Color color;
    };

    std::vector<Segment> bands;
    std::vector<Box> boxes;
};

}  // namespace engine
