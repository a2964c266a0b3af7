#pragma once

#include <cstdint>
#include <optional>

#include "Match/Board/BoardLayer.h"
#include "referee/RoomReferee.h"
#include "tests/driver/ScriptedPlayer.h"

/// Matches that start late in a game, so that the fouls of the queen and of the last discs come up between
/// two boards: the queen potted before either side has a colour, a side's last disc potted while the queen is
/// open, and the opponent's last disc potted. Both games of a case choose alike from the case's seed.
namespace soak::online::endgames {

enum class Kind {
    /// Nothing potted yet, and the queen at the mouth of a pocket that faces the first mover.
    QueenAlone,
    /// Eight discs of each colour potted, the last of each at the mouth of a pocket that faces its side, and
    /// the queen open.
    LastDiscs,
    /// The same, but the first mover's last disc lies behind the opponent's, on the way to a pocket.
    Blocked,
    /// One to three discs of each colour left anywhere, and the queen open.
    LateGame,
};

/// Nothing for a match that starts from the break.
std::optional<Kind> chosen(std::uint32_t seed, int match);

/// Lays out the position of the match on a board that has just been built, before its first stroke: in the
/// room creator's terms, so turned through 180 degrees on the joiner's board. False, and no change, where the
/// match starts from the break.
bool lay(BoardLayer& board, std::uint32_t seed, int match);
/// The same positions, for the referee that follows the case's room.
referee::RoomReferee::Openings openings(std::uint32_t seed);

/// The first mover's first stroke of such a match, where it is the mistake that the position invites: the
/// queen potted with no colour, the last own disc before the queen, or the opponent's last disc knocked in.
/// Nothing on any other turn, or for a position that invites no mistake.
std::optional<ScriptedPlayer::Plan> slip(const BoardView& board, std::uint32_t seed, int match);

}  // namespace soak::online::endgames
