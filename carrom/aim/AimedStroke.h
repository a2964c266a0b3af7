#pragma once

#include "carrom/aim/AimPredictor.h"
#include "carrom/table/Stroke.h"
#include "carrom/table/TablePhysics.h"

/// An aim angle points away from the stroke: this is the way that the striker goes.
double strokeHeading(float aimAngle);

/// What a striker at `start` that leaves in the direction `heading` is predicted to do on the table.
AimPredictor traceAim(const TablePhysics& table, const AimPredictor::Measures& measures, engine::Vec2 start,
                      double heading, AimPredictor::Detail detail);

/// The stroke that a player makes who aims at `aimAngle` from where the striker stands, and lets the power
/// bar go at `reading`, 1 being no pull, with a striker of `shotPower`.
Stroke aimedStroke(const TablePhysics& table, const AimPredictor::Measures& measures, float aimAngle,
                   AimPredictor::Detail detail, float reading, float shotPower, bool powder);
