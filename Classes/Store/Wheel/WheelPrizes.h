#pragma once

#include <span>

#include "Store/Wheel/SpinWheelItem.h"

/// The wheel's prizes. The backend draws the prize before the wheel turns; the turn only shows it.
namespace wheel {

inline constexpr float kSectorAngle = 22.5f;

/// In the order of their numbers.
std::span<const SpinWheelItem> prizes();

/// The degrees that take the wheel from rotation 0, through its full turns, to somewhere in the prize's
/// sector.
float turnTo(const SpinWheelItem& prize);

}  // namespace wheel
