#pragma once

#include <optional>
#include <vector>

#include "carrom/rules/TurnResult.h"
#include "carrom/rules/Turns.h"
#include "carrom/table/PlacedDisk.h"
#include "carrom/table/Stroke.h"
#include "relay/Table.h"

/// The referee's own tables, beside the boards' (referee/events): its report of a turn with the standing that
/// follows. Every position is in the frame of player 1's screen, the frame that the referee plays in.
namespace matchtables {

/// The board that every device plays on, as the sizes of its pictures make it.
BoardGeometry tableGeometry();

/// Where a match stands when a turn begins.
struct Standing {
    std::vector<PlacedDisk> layout;
    Turns turns;
    int turn = 0;
    /// The room's type, so that a referee that rules on the room's record alone knows it.
    int roomType = 0;
};

/// The referee's report of a turn: the result in the layout of the boards' own reports, and the standing
/// that follows, under keys of its own, so that a referee that takes the room over can go on from it.
relay::Table writeReport(const TurnResult& result, bool afterStroke, std::optional<int> winner,
                         const Standing& next, int match, int turn, int mover);
/// The standing that a report of the referee left; nothing when the table holds none.
std::optional<Standing> readStanding(const relay::Table& table, const BoardGeometry& geometry);

}  // namespace matchtables
