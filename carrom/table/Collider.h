#pragma once

#include "carrom/rules/Piece.h"

/// The tags of the nodes that carry a body.
inline constexpr int TAG_STRIKER = 2;
inline constexpr int TAG_DISK = 3;
inline constexpr int TAG_POCKET = 7;
inline constexpr int TAG_BOARD = 987;

/// Something that a piece can run into.
struct Collider {
    enum class Kind {
        Nothing = -1,
        Striker = TAG_STRIKER,
        Disk = TAG_DISK,
        Pocket = TAG_POCKET,
        Wall = TAG_BOARD
    };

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
