#pragma once

#include "engine/core/Geometry.h"

/// How the racks, the item buttons, the power bar and the series score share the strips of screen beside the
/// board. Where the strip is wide, each rack stands in the middle of the board's height with the rest beside
/// it. Where the room beside a rack is narrower than an item button, the buttons keep their size and stand
/// below the rack, across the whole strip, and both racks shrink to the height that is left above them.
struct StripLayout {
    struct Room {
        /// In the layer that holds the board.
        engine::Size screen;
        engine::Rect board;
        /// At the racks' and the buttons' own scale.
        engine::Size rack;
        engine::Size itemButton;
        /// The height beside the board that the corner buttons and the players' badges leave free.
        float bottom = 0;
        float top = 0;
    };

    static StripLayout of(const Room& room);

    float rackScale = 1;
    /// The height of the racks' centres.
    float rackY = 0;
    engine::Vec2 bullseye;
    engine::Vec2 powder;
    float itemScale = 1;
    /// Between the screen's left edge and the rack, where the series score stands.
    engine::Rect scoreRoom;
    /// Between the right rack and the screen's right edge, where the power bar stands.
    float powerBarRoom = 0;
};
