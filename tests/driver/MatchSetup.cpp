/*
 * Opens matches directly, without the menus, and puts a board into a chosen end state. A bot match
 * is described in the shared GameData before its scene is created, and the board is then looked up
 * in the running scene. For an end state, the players' records are worked out from the discs that
 * are left, and records, table and panels are all set from them.
 */
#include "tests/driver/MatchSetup.h"

#include <stdexcept>

#include "App/GameData.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "Match/GamePlay.h"
#include "Match/Hud/Panel.h"
#include "Match/OpponentRecord.h"
#include "carrom/bot/BotLevel.h"
#include "engine/platform/Settings.h"
#include "tests/driver/BoardSetup.h"
#include "tests/driver/ScriptedPlayer.h"

namespace matchsetup {

BoardLayer& openBotMatch(Driver& game, const BotMatch& match) {
    GameData& data = *GameData::getinstance();
    data.opponentIsBot = true;
    data.entryFee = match.entryFee;
    data.setBackshotsAllowed(match.backshotsAllowed);
    data.opponentData = json::object(
        {{keys::kNickName, "Guest4711"}, {keys::kBotLevel, BotLevel::lowestShownLevel(match.level)}});
    game.open(GamePlay::createScene(GameType::Bot, match.roomId));
    return *ScriptedPlayer::board();
}

BoardLayer& openBotMatchBrokenBy(Driver& game, Seat first, const BotMatch& match) {
    for (;;) {
        // Each pass opens a whole new match, so a reference to the board of an earlier pass must
        // not be kept.
        BoardLayer& board = openBotMatch(game, match);
        if (board.turnOrder().moverSeat() == first) return board;
        engine::settings().setString(keys::kBotSeed, "");
    }
}

BoardLayer& openTimedGame(Driver& game) {
    GameData::getinstance()->setBackshotsAllowed(true);
    game.open(GamePlay::createScene(GameType::Timed, 0));
    if (!game.runUntil(ScriptedPlayer::canPlay)) throw std::runtime_error("the count-down never ended");
    return *ScriptedPlayer::board();
}

EndGame endGame(const std::vector<Table::PlacedDisk>& disks) {
    EndGame game{.local = {.colour = DiskType::White}, .opponent = {.colour = DiskType::Black}};
    for (int id = kQueenId; id <= kDiskCount; ++id) {
        // A disc that is not on the table counts as potted. With a single white disc given, the
        // local player is credited with all the other whites, and the opponent with all the blacks
        // and the queen, as everything that is not white goes there.
        if (std::ranges::count(disks, id, &Table::PlacedDisk::id) > 0) continue;
        const Piece piece = pieceWithId(id);
        (piece.type == DiskType::White ? game.local : game.opponent).pottedInMatch.push_back(piece);
        if (piece.isQueen()) game.opponent.queenCovered = true;
    }
    return game;
}

void arrange(BoardLayer& board, const std::vector<Table::PlacedDisk>& disks) {
    const BoardSetup setup(board);
    Turns& turns = setup.turns();
    const EndGame game = endGame(disks);
    // The side is looked up rather than assumed, so the local player gets white on whichever side
    // it sits.
    turns.player(turns.localSide) = game.local;
    turns.player(Turns::otherSide(turns.localSide)) = game.opponent;
    setup.table().setLayout(disks);
    setup.refreshPanels();
    board.turnAim(0);
}

int countDisks(const BoardLayer& board) {
    // The panels are counted by their icons and not by the players' records, so the sum also tells
    // whether the panels agree with the table.
    return static_cast<int>(board.pieces().size()) + board.sidePanels().panel(Seat::Lower).iconCount() +
           board.sidePanels().panel(Seat::Upper).iconCount();
}

}  // namespace matchsetup
