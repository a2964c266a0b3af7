/*
 * Hands out the directions that a prediction stored for the contacts of a stroke, and bends
 * velocities to them. The pair of colliders selects a slot, and reading a slot empties it in the
 * caller's prediction, so contacts must be reported in the order in which they happen.
 */
#include "carrom/aim/StrokeCorrection.h"

#include <cmath>
#include <utility>

#include "carrom/aim/PhysicsCalculations.h"

using namespace engine;

namespace {

std::optional<StrokeCorrection> takeEntry(double& entry, Collider piece) {
    if (!AimPrediction::isSet(entry)) return std::nullopt;
    return StrokeCorrection{piece, std::exchange(entry, AimPrediction::UNSET_ANGLE)};
}

// The index moves on only when an entry was taken, so an unset entry holds back those after it.
std::optional<StrokeCorrection> takeNext(AimPrediction::Angles& angles, int& index, Collider piece) {
    if (index < 0 || index >= std::ssize(angles)) return std::nullopt;
    const auto correction = takeEntry(angles[index], piece);
    if (correction) ++index;
    return correction;
}

std::optional<StrokeCorrection> takeFor(AimPrediction& prediction, Collider piece, Collider left) {
    if (piece.isStriker() && left.isWall()) {
        return takeNext(prediction.strikerAngles, prediction.strikerAngleIndex, piece);
    }
    if (!piece.isDisk()) return std::nullopt;
    if (piece == prediction.hitNodes[0]) {
        if (left.isStriker()) return takeEntry(prediction.targetHitAngle, piece);
        if (left.isWall()) return takeNext(prediction.targetAngles, prediction.targetAngleIndex, piece);
    }
    // This is also the slot for the first disc's first cushion, so whichever contact comes first
    // uses it up.
    if (piece == prediction.hitNodes[1] && left.isDisk()) return takeEntry(prediction.targetAngles[0], piece);
    return std::nullopt;
}

}  // namespace

std::optional<StrokeCorrection> StrokeCorrection::take(AimPrediction& prediction, Collider a, Collider b) {
    const auto correction = takeFor(prediction, a, b);
    return correction ? correction : takeFor(prediction, b, a);
}

Vec2 StrokeCorrection::applyTo(Vec2 velocity) const {
    return PhysicsCalculations::calculatePointAtDistanceWithAngle({}, angle, velocity.length());
}
