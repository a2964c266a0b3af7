#pragma once

#include <functional>
#include <optional>

#include "Match/Board/BoardView.h"
#include "engine/core/Geometry.h"

/// What a player can do in a turn of their own: place the striker, aim, pull and strike, use an item. The
/// computer opponent plays through this alone, and the other device's gestures are shown through it.
class PlayerMoves {
public:
    enum class Item { Bullseye, Powder };

    virtual const BoardView& view() const = 0;

    /// Puts the striker on `spot` of the baseline at once, as a finger that lifts there would.
    virtual void placeStriker(engine::Vec2 spot) = 0;
    /// Slides the striker to `spot` over `seconds`, with the aim hidden meanwhile. On arrival `arrived` is
    /// called, and then the striker settles, `animated` or not.
    virtual void slideStriker(engine::Vec2 spot, float seconds, bool animated,
                              std::function<void()> arrived) = 0;
    /// The player sees the ghost stand where the striker is, while the hidden striker tries its places.
    virtual void hideStrikerBehindGhost() = 0;
    virtual void showStriker() = 0;
    /// Puts the striker back where the ghost stands.
    virtual void returnStrikerToGhost() = 0;
    /// Ends any placing that is under way.
    virtual void finishPlacing() = 0;

    // A finger on the striker, in the board's space.

    /// Picks the striker up, to drag it along the baseline.
    virtual void grabStriker() = 0;
    /// Drags it towards `point`, as far as the baseline lets it go.
    virtual void dragStriker(engine::Vec2 point) = 0;
    /// Lets it go, put down first at `point` when there is one; it slides to the nearest legal place.
    virtual void letGoStriker(std::optional<engine::Vec2> point) = 0;

    /// Sets the aim without drawing it.
    virtual void setAimAngle(float angle) = 0;
    /// Turns the aim by `delta` and draws it, on a new line node unless `newDrawNode` is false.
    virtual void turnAim(float delta, bool newDrawNode = true) = 0;

    /// Pulls the power bar down to `reading` over `seconds`, as a finger would.
    virtual void pull(float reading, float seconds) = 0;
    /// Follows a finger on the power bar, at a point in the bar's own space.
    virtual void dragPull(engine::Vec2 point) = 0;
    virtual void releasePull() = 0;
    /// Strikes along the aim. A `reading` of the power bar that means no pull does nothing.
    virtual void strike(float reading) = 0;

    virtual void useItem(Item item) = 0;

protected:
    ~PlayerMoves() = default;
};
