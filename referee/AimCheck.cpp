#include "referee/AimCheck.h"

#include <cmath>

#include "carrom/aim/AimedStroke.h"
#include "carrom/table/TablePhysics.h"

namespace aimcheck {
namespace {

// The pictures of the aim's corner markers, whose sizes are part of its prediction.
constexpr float kStrikerMarkerSize = 70;
constexpr float kDiskMarkerSize = 50;
// Twice the height that every screen shows.
constexpr float kReach = 2 * 1080;
// The mover traced the aim from the angle that the impulse was made of, which the impulse itself gives back
// only to the last bits; the directions that follow differ by far less than this.
constexpr double kAngleTolerance = 1e-3;

bool isClose(double sent, double traced) {
    if (AimPrediction::isSet(sent) != AimPrediction::isSet(traced)) return false;
    return !AimPrediction::isSet(sent) || std::abs(sent - traced) <= kAngleTolerance;
}

// Only the discs among what the aim meets travel with a stroke; the others mean nothing to a replay.
Collider travelled(Collider met) {
    return met.isDisk() ? met : Collider{};
}

bool sameTargets(const AimPrediction& sent, const AimPrediction& traced) {
    for (std::size_t i = 0; i < sent.hitNodes.size(); ++i) {
        if (!(travelled(sent.hitNodes[i]) == travelled(traced.hitNodes[i]))) return false;
    }
    return true;
}

bool matches(const AimPrediction& sent, const AimPrediction& traced) {
    bool same = sameTargets(sent, traced) && isClose(sent.targetHitAngle, traced.targetHitAngle);
    for (std::size_t i = 0; i < sent.strikerAngles.size(); ++i) {
        same &= isClose(sent.strikerAngles[i], traced.strikerAngles[i]) &&
                isClose(sent.targetAngles[i], traced.targetAngles[i]);
    }
    return same;
}

// How far a prediction strays from one that the aim makes.
double distance(const AimPrediction& sent, const AimPrediction& traced) {
    constexpr double kOtherTarget = 100;
    const auto apart = [](double a, double b) {
        if (AimPrediction::isSet(a) != AimPrediction::isSet(b)) return kOtherTarget;
        return AimPrediction::isSet(a) ? std::abs(a - b) : 0.0;
    };
    double total = sameTargets(sent, traced) ? 0 : kOtherTarget;
    total += apart(sent.targetHitAngle, traced.targetHitAngle);
    for (std::size_t i = 0; i < sent.strikerAngles.size(); ++i) {
        total += apart(sent.strikerAngles[i], traced.strikerAngles[i]) +
                 apart(sent.targetAngles[i], traced.targetAngles[i]);
    }
    return total;
}

}  // namespace

AimPredictor::Measures measures(const BoardGeometry& geometry) {
    return {.geometry = geometry,
            .strikerMarkerSize = kStrikerMarkerSize,
            .diskMarkerSize = kDiskMarkerSize,
            .reach = kReach};
}

Checked check(const BoardGeometry& geometry, std::span<const PlacedDisk> moversLayout, const Stroke& stroke) {
    TablePhysics table(geometry, false);
    return check(table, moversLayout, stroke);
}

Checked check(TablePhysics& table, std::span<const PlacedDisk> moversLayout, const Stroke& stroke) {
    table.setLayout(moversLayout);
    table.putAt(Collider{Collider::Kind::Striker}, stroke.strikerPosition);
    const double heading =
        std::atan2(static_cast<double>(stroke.impulse.y), static_cast<double>(stroke.impulse.x));
    const AimPredictor::Measures aim = measures(table.geometry());
    const AimPrediction plain =
        traceAim(table, aim, stroke.strikerPosition, heading, AimPredictor::Detail::Guide).prediction;
    if (matches(stroke.prediction, plain)) return {stroke.prediction, true};
    const AimPrediction bullseye =
        traceAim(table, aim, stroke.strikerPosition, heading, AimPredictor::Detail::Bullseye).prediction;
    if (matches(stroke.prediction, bullseye)) return {stroke.prediction, true};
    // Either is one that an honest board could have drawn.
    return {distance(stroke.prediction, plain) <= distance(stroke.prediction, bullseye) ? plain : bullseye,
            false};
}

}  // namespace aimcheck
