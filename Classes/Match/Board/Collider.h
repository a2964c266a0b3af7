#pragma once

#include "Match/Rules/Piece.h"

/// Something that a piece can run into.
struct Collider {
    /// The values are the node tags.
    enum class Kind { Nothing = -1, Striker = 2, Disk = 3, Pocket = 7, Wall = 987 };

    Kind kind = Kind::Nothing;
    /// Which disc, when it is one.
    Piece disk;

    static constexpr Collider ofDisk(int id) { return {Kind::Disk, pieceWithId(id)}; }

    bool isStriker() const { return kind == Kind::Striker; }
    bool isDisk() const { return kind == Kind::Disk; }
    bool isPocket() const { return kind == Kind::Pocket; }
    bool isWall() const { return kind == Kind::Wall; }
    bool operator==(const Collider&) const = default;
};
