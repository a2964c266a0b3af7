/*
 * Steps an angle from pi / 2 by 0.02 until it reaches or passes the target, then sets it to the
 * target exactly.
 */
#include "carrom/bot/AimTurn.h"

#include <cmath>
#include <numbers>

namespace {
constexpr float kUpperAimStart = std::numbers::pi_v<float> / 2;
// Beyond this the way down through 0 is the shorter one.
constexpr float kLastAngleTurnedUpTo = 4.7f;
}  // namespace

AimTurn::AimTurn(float target)
    : targetAngle(std::abs(target)),
      angle(kUpperAimStart),
      right(targetAngle > kUpperAimStart && targetAngle <= kLastAngleTurnedUpTo) {}

bool AimTurn::step() {
    if (!(right ? moveAngleToRight() : moveAngleToLeft())) return false;
    angle = targetAngle;
    return true;
}

bool AimTurn::moveAngleToRight() {
    angle += turnStep;
    return angle >= targetAngle;
}

bool AimTurn::moveAngleToLeft() {
    angle += -turnStep;
    if (targetAngle < kUpperAimStart) return angle <= targetAngle;
    if (angle <= 0) {
        angle = 2 * std::numbers::pi_v<float>;
        wrappedThroughZero = true;
    }
    // A target of 5 lies above the start, so without the flag the very first step down would count
    // as arrival.
    return wrappedThroughZero && angle <= targetAngle;
}
