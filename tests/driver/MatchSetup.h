#pragma once

#include <vector>

#include "Match/Board/BoardLayer.h"
#include "tests/driver/Driver.h"

/// Short cuts into the matches that need no second device. Each answers the board, which lives as long as its
/// scene.
namespace matchsetup {

struct BotMatch {
    /// From 1 to 15.
    int level = 1;
    int roomId = 0;
    int entryFee = 50;
    bool backshotsAllowed = true;
};

/// The match probes the connection after every turn, so config() must name a backend that answers.
BoardLayer& openBotMatch(Driver& game, const BotMatch& match = {});
/// Tosses until `first` breaks. The backend's seed decides the toss and stays until the match's entry is
/// answered, so each toss after the first is from a seed of the game's own, which the backend does not pay.
BoardLayer& openBotMatchBrokenBy(Driver& game, Seat first, const BotMatch& match = {});
/// Returns after the count-down.
BoardLayer& openTimedGame(Driver& game);

/// The records of a game in which only these discs are left. The local player has white and the opponent
/// black, each credited with its missing discs; a missing queen has been covered by the opponent.
struct EndGame {
    Player local;
    Player opponent;
};
EndGame endGame(const std::vector<Table::PlacedDisk>& disks);

/// Puts a game in that state, with these discs where they are given.
void arrange(BoardLayer& board, const std::vector<Table::PlacedDisk>& disks);

/// On the board and on the two panels.
int countDisks(const BoardLayer& board);

}  // namespace matchsetup
