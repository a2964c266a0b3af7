#include "Online/OnlineBoard.h"

#include "Match/BoardMakers.h"
#include "Online/BoardLayerMultiplayer.h"

void installOnlineBoard() {
    boardMakers().add(GameType::Online, BoardMakers::of<BoardLayerMultiplayer>);
}
