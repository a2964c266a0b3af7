#pragma once

#include <optional>

#include "carrom/rules/TurnResult.h"
#include "carrom/table/Stroke.h"
#include "relay/Table.h"

/// The tables of the events that the two boards exchange, and that the referee reads. Each player sits at the
/// bottom of their own screen, so the writer turns every position and impulse through 180 degrees and the
/// reader takes them as they come. A reader answers nothing for a table that no honest board could have
/// written.
namespace matchevents {

/// Where an event with a single value has it.
inline constexpr int kValueKey = 1;
/// In a kPlayerQuit: the sender does not concede, but takes the win.
inline constexpr int kClaimKey = 2;

/// Writes a point under two neighbouring keys.
relay::Table& putPoint(relay::Table& table, int firstKey, engine::Vec2 point);
/// Any finite point.
std::optional<engine::Vec2> readPoint(const relay::Table& table, int firstKey);
/// A point at which the opponent's striker can stand.
std::optional<engine::Vec2> readStrikerPosition(const relay::Table& table, int firstKey,
                                                const BoardGeometry& geometry);

relay::Table writeStroke(const Stroke& stroke, const BoardGeometry& geometry);
std::optional<Stroke> readStroke(const relay::Table& table, const BoardGeometry& geometry);

/// A board's word that the turn is over on its side.
struct TurnReport {
    /// Tells a stroke that has come to rest from a timer that has run out.
    bool afterStroke = false;
    /// Only the mover's report has one.
    std::optional<TurnResult> result;
    /// The relay player number of the winner, when the turn decides the game as the sender's board has it.
    std::optional<int> winner;
};

relay::Table writeReport(const TurnReport& report, const BoardGeometry& geometry);
/// The same, as the writer's own screen has it: for readers that turn it themselves, as the referee's do.
relay::Table writeUnturnedReport(const TurnReport& report);
/// A result that is incomplete counts as none. Whether it fits the table is for TurnResult::canFollow().
TurnReport readReport(const relay::Table& table);

}  // namespace matchevents
