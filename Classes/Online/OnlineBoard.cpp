#include "Online/OnlineBoard.h"

#include "Match/BoardMakers.h"
#include "Match/Results/RematchLine.h"
#include "Online/Board/MatchSettlement.h"
#include "Online/BoardLayerMultiplayer.h"
#include "Online/Results/OnlineRematch.h"

void installOnlineBoard() {
    boardMakers().add(GameType::Online, BoardMakers::of<BoardLayerMultiplayer>);
    rematchLines().set([]() -> std::unique_ptr<RematchLine> {
        return std::make_unique<OnlineRematch>(*NetworkLogic::getInstance());
    });
    // A match that the last run left open, if the game was killed during it, is settled from here.
    MatchSettlement::instance().settleAllLater();
}
