#pragma once

#include "engine/core/Geometry.h"

/// A side's turn timer, as the match's panels show it: two bars that shrink by one step a frame, the first in
/// width to a quarter and then in height, the second in width, until the turn runs out. Its length is thus in
/// frames, and follows the sizes of its pictures, which are these.
struct TurnTimer {
    /// Every turn has this many seconds, and its striker's time value more.
    static constexpr int kBaseSeconds = 20;
    /// What the computer opponent's turns have more than its striker gives.
    static constexpr int kBotExtraSeconds = 5;

    engine::Size firstBar{92, 648};
    float secondBarWidth = 92;

    /// The steps of a timer started with `seconds`, to the one that finds it used up.
    int steps(int seconds) const;
};
