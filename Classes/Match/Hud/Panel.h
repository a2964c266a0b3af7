#pragma once

#include <array>
#include <span>
#include <vector>

#include "carrom/table/BoardGeometry.h"
#include "engine/scene/Sprite.h"

class TimerSprite;

/// The rack beside the board that holds one side's potted discs, with that side's turn timer around it.
class Panel : public engine::Sprite {
public:
    /// Takes its own place on the board sprite: the lower side's on the left, the upper side's on the right.
    Panel(Seat seat, const BoardGeometry& geometry);

    const TimerSprite& timer() const { return *turnTimer; }
    TimerSprite& timer() { return *turnTimer; }

    /// Shows these discs from the bottom up. A new one drops in from the top; the rest close any gap.
    void show(std::span<const Piece> credited);
    /// Scales the rack about the edge at which it meets the board, and centres it at the height `y`.
    void stand(float scale, float y);
    int iconCount() const { return static_cast<int>(icons.size()); }

private:
    struct Icon {
        Piece piece;
        engine::Sprite* sprite;
    };

    void rePositionPanelDisks();

    bool left;
    /// Where the rack meets the board's frame, in the board's space.
    float innerEdge;
    TimerSprite* turnTimer;
    std::array<engine::Vec2, kDisksPerColour + 1> slots;
    std::vector<Icon> icons;
};
