#pragma once

#include <optional>
#include <vector>

#include "carrom/rules/TurnResult.h"
#include "carrom/rules/Turns.h"
#include "carrom/table/PlacedDisk.h"
#include "carrom/table/Stroke.h"
#include "relay/Table.h"

/// The tables of the game's events as the referee reads and writes them. Every position is in the frame of
/// player 1's screen, the frame that the referee plays in.
namespace matchtables {

/// The board that every device plays on, as the sizes of its pictures make it.
BoardGeometry tableGeometry();

/// A stroke as the mover sent it: in the frame of the other player's screen, to which the mover's baseline is
/// the upper one. Nothing for a table that no honest board could have written.
std::optional<Stroke> readStroke(const relay::Table& table, const BoardGeometry& geometry);

/// What a board's report of a turn says.
struct Report {
    bool afterStroke = false;
    std::optional<TurnResult> result;
};
/// Of a report in the frame of the receiver's screen.
Report readReport(const relay::Table& table);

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
