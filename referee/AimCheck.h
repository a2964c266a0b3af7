#pragma once

#include <span>

#include "carrom/aim/AimPredictor.h"
#include "carrom/table/PlacedDisk.h"
#include "carrom/table/Stroke.h"
#include "carrom/table/TablePhysics.h"

/// The pieces of a stroke are held to the directions that its aim predicted, and the mover sends those with
/// the stroke: a mover that sent others could steer a disc into a pocket. So the referee traces the aim
/// itself, on its own table, with the measures of every board's aim, and holds the stroke to the mover's
/// predictions only where they are those that the aim makes.
namespace aimcheck {

/// What every board's aim measures with: the table, the pictures of its markers and its reach.
AimPredictor::Measures measures(const BoardGeometry& geometry);

struct Checked {
    AimPrediction prediction;
    bool heldToTheAim = false;
};

/// In the mover's own frame: the discs as they lie for the mover, and the stroke that it made. The prediction
/// to play the stroke with: the mover's, when its aim, drawn plainly or with the bullseye, makes it; else the
/// nearer of the two that the aim makes.
Checked check(const BoardGeometry& geometry, std::span<const PlacedDisk> moversLayout, const Stroke& stroke);
/// The same on a table that it lays out for the purpose, which saves making one.
Checked check(TablePhysics& table, std::span<const PlacedDisk> moversLayout, const Stroke& stroke);

}  // namespace aimcheck
