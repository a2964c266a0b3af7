#pragma once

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

private:
    BoardLayer& board;
};
