#pragma once

#include <vector>

#include "carrom/rules/Fouls.h"
#include "carrom/rules/Piece.h"

/// One side's record of a match.
struct Player {
    DiskType colour = DiskType::None;
    std::vector<Piece> pottedThisTurn;  // by this side's last stroke, whoever's they are
    std::vector<Piece> pottedInMatch;   // credited to this side: its colour, and the queen if it potted her
    bool queenPending = false;          // the queen is down and still to be covered
    bool queenCovered = false;
    Fouls fouls;
    bool bullseyeActive = false;

    bool hasColour() const { return colour != DiskType::None; }
    bool operator==(const Player&) const = default;
};
