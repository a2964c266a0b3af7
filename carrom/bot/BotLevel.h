#pragma once

/// How well the computer opponent plays: one row of the table of its levels.
struct BotLevel {
    static constexpr int kHighest = 15;

    /// From the level, 1 to 138, that the disguised opponent shows.
    static int fromShownLevel(int botLevel);
    /// The lowest shown level that plays at `level`.
    static int lowestShownLevel(int level);

    /// How many of every ShotPlan::kTurns turns are spent looking for a pot.
    int perfectShots = 0;
    int strikerUsing = 0;
};
