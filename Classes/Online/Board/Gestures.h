#pragma once

#include "Match/Stroke/TouchControls.h"
#include "Online/Board/TurnChannel.h"

class BoardView;
class PlayerMoves;

/// Lets each player watch the other place the striker, aim and pull the power bar. Nothing here decides a
/// stroke, so a gesture that is lost or makes no sense is simply not shown.
namespace gestures {

void send(TurnChannel& channel, const BoardView& board, TouchStep step, engine::Vec2 point);

/// For the opponent's turn, before the stroke, as that player's moves here. Any other event is ignored.
void show(PlayerMoves& board, const TurnChannel::Event& event);

}  // namespace gestures
