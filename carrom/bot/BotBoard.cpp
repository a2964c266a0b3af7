/*
 * Keeps a table of its own and an aim for trying out strokes. Placing the striker or turning the
 * aim to a legal angle refreshes a stored glance prediction, while the full prediction is worked
 * out afresh on each call. Both run along the last legal angle, which can lag behind the current
 * one.
 */
#include "carrom/bot/BotBoard.h"

#include <numbers>

#include "carrom/aim/AimedStroke.h"
#include "carrom/aim/PhysicsCalculations.h"

namespace {
constexpr float kUpperAimStart = std::numbers::pi_v<float> / 2;
constexpr Collider kStriker{Collider::Kind::Striker};
}  // namespace

BotBoard::BotBoard(const Setup& setup)
    : table(setup.measures.geometry, false),
      turns(setup.turns),
      measures(setup.measures),
      backshotsAllowed(setup.backshotsAllowed),
      breakShot(setup.isBreakShot),
      points(setup.measures.geometry.baselinePoints(Seat::Upper)),
      angle(kUpperAimStart),
      lastLegalAngle(kUpperAimStart) {
    table.setLayout(setup.layout);
    table.putAt(kStriker, setup.strikerPosition);
}

Baseline BotBoard::baseline() const {
    return {table.geometry(), Seat::Upper, table.diskPositions()};
}

void BotBoard::placeStriker(Vec2 spot) {
    table.putAt(kStriker, baseline().released(spot));
    // A turn by 0 keeps the angle but predicts again from the new spot.
    turnAim(0);
}

void BotBoard::turnAim(float delta) {
    angle += delta;
    if (!isLegal(angle)) return;
    lastLegalAngle = angle;
    prediction = predict(AimPredictor::Detail::Glance);
}

AimPrediction BotBoard::drawnPrediction() const {
    return predict(AimPredictor::Detail::Guide);
}

bool BotBoard::isLegal(float value) const {
    // From the upper seat a stroke up the screen is the back shot.
    return backshotsAllowed || !PhysicsCalculations::isAngleFacingUp(value);
}

AimPrediction BotBoard::predict(AimPredictor::Detail detail) const {
    return traceAim(table, measures, strikerPosition(), strokeHeading(lastLegalAngle), detail).prediction;
}
