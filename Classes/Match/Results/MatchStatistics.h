#pragma once

#include "App/GameType.h"

class GameData;

/// Pays the fee of a match of `type` in the room with this id, unless it is `free`, and counts it among the
/// games. The backend's key of the entry goes into GameData, for the match's end to name.
void recordMatchEntry(GameData& match, int room, bool free, GameType type);

/// Writes the match that GameData describes to the player's record: experience, and after a win the prize.
/// An online match is closed in the same step, so that its end is counted once.
void recordMatchResult();
void recordMatchResult(const GameData& match);
