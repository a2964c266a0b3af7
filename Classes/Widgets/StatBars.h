#pragma once

#include "engine/scene/Node.h"

/// One of a striker's stats as a row of bars, one to a point: four green, four yellow, the rest red. The
/// node's position is the centre of the first bar.
class StatBars : public engine::Node {
public:
    static StatBars* create(int value) { return engine::make<StatBars>(value); }

    explicit StatBars(int value);

    /// From the centre of one bar to that of the next.
    static float pitch();
};
