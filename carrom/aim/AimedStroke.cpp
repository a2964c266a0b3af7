/*
 * Turns an aim into a stroke. The impulse and the prediction stored with it come from the same
 * start and heading, so both describe one shot.
 */
#include "carrom/aim/AimedStroke.h"

#include <numbers>

#include "carrom/aim/PhysicsCalculations.h"

using namespace engine;

// The stroke goes opposite to the aim angle; the sum is not wrapped, so it can exceed pi.
double strokeHeading(float aimAngle) {
    return aimAngle + std::numbers::pi;
}

AimPredictor traceAim(const TablePhysics& table, const AimPredictor::Measures& measures, Vec2 start,
                      double heading, AimPredictor::Detail detail) {
    return {measures, [&table](Vec2 from, Vec2 to) { return table.raycastLine(from, to); }, detail, start,
            heading};
}

// The impulse grows with the length of the aim, which reaches far across the board.
Stroke aimedStroke(const TablePhysics& table, const AimPredictor::Measures& measures, float aimAngle,
                   AimPredictor::Detail detail, float reading, float shotPower, bool powder) {
    const Vec2 start = table.striker().position();
    const double heading = strokeHeading(aimAngle);
    // Measured from the origin, so this is a vector of length `reach`, not a point on the table.
    const Vec2 aimEnd = PhysicsCalculations::calculatePointAtDistanceWithAngle({}, heading, measures.reach);
    // A reading of 0 gives full power and 1 none: a reach of 1000, a reading of 0.2 and a shot
    // power of 0.5 make an impulse of 400.
    return {.strikerPosition = start,
            .impulse = aimEnd * ((1 - reading) * shotPower),
            .prediction = traceAim(table, measures, start, heading, detail).prediction,
            .powder = powder};
}
