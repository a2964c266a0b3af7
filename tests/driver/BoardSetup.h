#pragma once

#include <vector>

#include "Match/Board/BoardLayer.h"
#include "Match/Board/Table.h"

/// The one way to change a board other than by a player's moves: for the driver, the tests and the tools to
/// set up a position, a stroke or the physics. Everyone else reads the board as a BoardView, whose pieces are
/// const.
class BoardSetup {
public:
    /// The board must have been built.
    explicit BoardSetup(BoardLayer& board) : board(board) {}

    Table& table() const { return *board.table; }
    Turns& turns() const { return board.turns; }
    /// Brings the racks into line with the players' records, after a change of turns().
    void refreshPanels() const { board.panels->refresh(); }
    /// Makes the position as it now stands the start of the turn: what the turn is judged from, also when the
    /// other device reports how it ended.
    void startTurnHere() const {
        board.turnsAtStart = board.turns;
        board.layoutAtStart = board.table->layout();
    }
    /// Begins the match from a position of its own, given as the referee takes one: the pieces on player 1's
    /// screen, and each side's record. The toss must have been thrown.
    void startFrom(std::vector<Table::PlacedDisk> onPlayerOnesScreen, const Player& one,
                   const Player& two) const {
        if (board.turns.localSide != 1) {
            for (Table::PlacedDisk& disk : onPlayerOnesScreen) {
                disk.position = board.geometry().mirrored(disk.position);
            }
        }
        board.turns.playerOne = one;
        board.turns.playerTwo = two;
        table().setLayout(onPlayerOnesScreen);
        refreshPanels();
        startTurnHere();
    }

    /// Gives the opponent's turns from now on this many seconds, whatever its striker.
    void setOpponentTurnTime(int seconds) const { board.opponentStrikerRecord.turnTime = seconds; }

private:
    BoardLayer& board;
};
