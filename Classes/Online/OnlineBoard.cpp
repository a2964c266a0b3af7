#include "Online/OnlineBoard.h"

#include "Match/BoardMakers.h"
#include "Online/Board/MatchSettlement.h"
#include "Online/BoardLayerMultiplayer.h"

void installOnlineBoard() {
    boardMakers().add(GameType::Online, BoardMakers::of<BoardLayerMultiplayer>);
    // A match that the last run left open, if the game was killed during it, is settled from here.
    MatchSettlement::instance().settleAllLater();
}
