#pragma once

#include <optional>

#include "carrom/table/Baseline.h"

class Aim;
class Table;

/// Moves the striker along the mover's baseline, for a finger, the other device or the computer opponent.
/// Points are in the board's space.
class StrikerPlacement {
public:
    StrikerPlacement(Table& table, Aim& aim, const Turns& turns);

    Baseline baseline() const;

    /// For a new turn: on the first free one of the points, or on any when none is free.
    void rePositionStriker(std::span<const engine::Vec2> points);

    void strikerGrabbed();
    void updateStrikerPosition(engine::Vec2 point);
    /// Lets the striker go where it is; it slides to the nearest legal place. Unless `animated` it is there
    /// at once, and the aim is not drawn.
    void arrangeStrikerAtTouchEndWithAnimation(bool animated);

    /// While it is being placed, the striker shows faint over a disc, and solid again once it has passed it.
    /// Each frame.
    void showPassingOverDiscs();

    /// Ends whatever placing is under way, with the striker standing solid where it was heading.
    void finish();
    /// The same, at a given point.
    void putDown(engine::Vec2 point);

private:
    /// Slides the striker to the legal place that has been found for it.
    void findIdealLocationWithAnimation(engine::Vec2 spot);
    void onStrikerAnimationComplitionWithAnimation(engine::Vec2 spot, bool redraw);
    void stopSliding();

    Table& table;
    Aim& aim;
    const Turns& turns;
    std::optional<engine::Vec2> slideTarget;
    bool overDisc = false;
};
