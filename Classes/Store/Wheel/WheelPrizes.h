#pragma once

#include <span>

#include "Store/Wheel/SpinWheelItem.h"

/// The wheel's prizes and the draw. The prize is decided before the wheel turns; the turn only shows it.
namespace wheel {

inline constexpr float kSectorAngle = 22.5f;

/// In the order of their numbers.
std::span<const SpinWheelItem> prizes();

/// Creates the prizes' counters, on the first visit only.
void initCounters();

/// Counts one more spin towards every prize.
void updateSpinCount();

/// Draws evenly among the prizes that have reached their threshold, and starts the winner's count afresh.
const SpinWheelItem& findProbabilityandSelectNumber();

/// The degrees that take the wheel from rotation 0, through its full turns, to somewhere in the prize's
/// sector.
float turnTo(const SpinWheelItem& prize);

}  // namespace wheel
