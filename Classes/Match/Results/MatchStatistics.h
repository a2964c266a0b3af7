#pragma once

/// Writes the match that GameData describes to the player's record: experience, and after a win the prize.
void recordMatchResult();
