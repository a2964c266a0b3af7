#pragma once

enum class DiskType { None = -1, Queen = 1, Black = 2, White = 3 };

/// What the rules know of a disc.
struct Piece {
    int id = -1;
    DiskType type = DiskType::None;

    bool isQueen() const { return type == DiskType::Queen; }
    bool operator==(const Piece&) const = default;
};

inline constexpr int kDisksPerColour = 9;
inline constexpr int kDiskCount = 2 * kDisksPerColour + 1;
inline constexpr int kQueenId = 1;

/// Id 1 is the queen, 2 to 10 are white and 11 to 19 black.
constexpr Piece pieceWithId(int id) {
    if (id == kQueenId) return {id, DiskType::Queen};
    return {id, id <= kQueenId + kDisksPerColour ? DiskType::White : DiskType::Black};
}
