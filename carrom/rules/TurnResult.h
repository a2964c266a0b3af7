#pragma once

#include <vector>

#include "carrom/rules/Turns.h"
#include "carrom/table/TablePhysics.h"

/// How a turn left the table, before any foul is punished. With the state at the start of the turn it fixes
/// the discs, the panels, the colours and the queen.
struct TurnResult {
    /// The ids of the discs that dropped, in that order.
    std::vector<int> potted;
    /// Where the others lie, in the order of TablePhysics::pieces().
    std::vector<engine::Vec2> positions;
    Foul foul = Foul::None;
    /// Fouls::strokeVoid, which `foul` does not show once a foul that decides the game has taken its place.
    bool strokeVoid = false;

    static TurnResult of(const TablePhysics& table, const Player& mover);

    /// Whether a turn that started with these discs can have ended so.
    bool canFollow(std::span<const PlacedDisk> start, const BoardGeometry& geometry) const;
    /// What becomes of those discs, and of the players' records, given that canFollow() holds.
    std::vector<PlacedDisk> applyTo(std::vector<PlacedDisk> start) const;
    Turns applyTo(Turns start) const;

    bool operator==(const TurnResult&) const = default;
};
