#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "carrom/rules/Turns.h"
#include "engine/core/Geometry.h"

/// The measures of a table, which follow from the sizes of its pictures. Points are in the board's own space.
struct BoardGeometry {
    using Vec2 = engine::Vec2;

    struct Pocket {
        std::string_view name;
        Vec2 body;
        /// The middle of the painted hole. The body lies further out, so that a piece drops only once it is
        /// well over the edge.
        Vec2 hole;
    };

    engine::Size board;
    engine::Size striker;
    engine::Size disk;
    engine::Size pocket;

    /// The radius of the body of a piece with this picture; the rest of the picture is shadow.
    static float bodyRadius(engine::Size picture) { return picture.width / 2.2f; }

    /// The room between the cushions' faces.
    engine::Size playingArea() const;
    /// Whether a piece can have its centre there. False for NaN.
    bool isOnBoard(Vec2 point) const;
    std::array<Pocket, 4> pockets() const;

    /// The same point on the board turned through 180 degrees.
    Vec2 mirrored(Vec2 point) const { return {board.width - point.x, board.height - point.y}; }
    std::vector<Vec2> mirrored(std::vector<Vec2> points) const;
    /// The nearest point that mirrored() maps without rounding.
    static Vec2 snapped(Vec2 point);

    /// Where the discs start, by id.
    std::vector<Vec2> layoutPoints() const;
    /// The first of the points at which a disc is clear of the others. When all are taken, the nearest free
    /// place around the first.
    Vec2 placeForDisk(std::span<const Vec2> points, std::span<const Vec2> otherDisks) const;

    float baselineY(Seat seat) const;
    /// Behind the near baseline, between the lower pockets. After the break the discs gather along the far
    /// cushion, and the striker works along the near baseline: a text here hides nothing that is aimed at.
    engine::Rect textBehindNearBaseline() const;
    /// Nine places for the striker, the middle one first.
    std::vector<Vec2> baselinePoints(Seat seat) const;
};
