#pragma once

#include "engine/core/Geometry.h"

class Counter;
class PopupFrame;

/// The cash and coin counters on either side of a store screen's title. The frame owns them.
class Balances {
public:
    /// `cashAt` is in fractions of the screen; the coins mirror it on the right.
    void addTo(PopupFrame& frame, engine::Vec2 cashAt = {0.25f, 0.85f});
    void refresh();
    void hold(bool held);

private:
    Counter* cash = nullptr;
    Counter* coins = nullptr;
};
