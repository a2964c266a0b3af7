#pragma once

class GameData;

/// Writes the match that GameData describes to the player's record: experience, and after a win the prize.
/// An online match is closed in the same step, so that its end is counted once.
void recordMatchResult();
void recordMatchResult(const GameData& match);
