#pragma once

#include <optional>
#include <span>
#include <vector>

#include "carrom/table/BoardGeometry.h"

/// Where the striker may stand on one side's baseline, with the discs lying as they do.
class Baseline {
public:
    using Vec2 = engine::Vec2;

    Baseline(const BoardGeometry& geometry, Seat seat, std::vector<Vec2> disks);

    /// The middles of the circles that close the baseline.
    Vec2 leftBorderMarker() const;
    Vec2 rightBorderMarker() const;

    bool isOverLappingWithStriker(Vec2 striker) const;
    bool isLeftBorderOverLappingWithStriker(Vec2 striker) const;
    bool isRightBorderOverLappingWithStriker(Vec2 striker) const;

    /// How far from the baseline a finger may hold the striker, either way.
    float dragBand() const { return geometry.board.width / kDragBand; }
    /// Where a finger at `point` holds the striker; nothing when it is beyond either end.
    std::optional<Vec2> dragged(Vec2 point) const;
    /// Where a striker that is let go at `point` comes to stand: there, or at the nearest legal place.
    Vec2 released(Vec2 point) const;
    /// The first of the points that is free of discs.
    std::optional<Vec2> firstFree(std::span<const Vec2> points) const;

private:
    enum Direction { kLeft = -1, kRight = 1 };
    // What the board's width is divided by.
    static constexpr float kDragBand = 53;

    float moverBaselineY() const { return geometry.baselineY(seat); }
    Vec2 endOf(Direction direction) const;
    bool overlapsBorder(Vec2 striker, Direction direction) const;
    std::optional<Vec2> findPossibleLocation(Vec2 from, Direction direction) const;
    std::optional<Vec2> findPossibleLocationAtLeftWithStriker(Vec2 striker) const {
        return findPossibleLocation(striker, kLeft);
    }
    std::optional<Vec2> findPossibleLocationAtRightWithStriker(Vec2 striker) const {
        return findPossibleLocation(striker, kRight);
    }
    Vec2 findIdealLocation(Vec2 striker, Vec2 strikerHome) const;

    BoardGeometry geometry;
    Seat seat;
    std::vector<Vec2> disks;
};
