#pragma once

#include <string>
#include <vector>

#include "carrom/aim/AimSketch.h"
#include "engine/core/Color.h"

namespace engine {
class DrawNode;
class Node;
class Sprite;
}  // namespace engine

/// Shows an AimSketch on the board.
class AimView {
public:
    explicit AimView(engine::Node& board);

    void show(const AimSketch& sketch, engine::Color colour);
    void clear() { show({}, {}); }

    float strikerMarkerSize() const { return cornerStrikerMarker.size(); }
    float diskMarkerSize() const { return cornerDiskMarker.size(); }

private:
    // The aim is redrawn at every move of the finger, so the sprites are kept and used again.
    class Markers {
    public:
        Markers(engine::Node& board, std::string picture);

        void show(const std::vector<engine::Vec2>& points, engine::Color colour);
        float size() const;

    private:
        engine::Node& board;
        std::string picture;
        std::vector<engine::Sprite*> sprites;
    };

    engine::DrawNode* lines;
    Markers cornerStrikerMarker;
    Markers cornerDiskMarker;
};
