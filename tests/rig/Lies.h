#pragma once

#include <optional>
#include <random>
#include <vector>

#include "carrom/table/BoardGeometry.h"
#include "carrom/table/PlacedDisk.h"
#include "carrom/table/Stroke.h"
#include "relay/Table.h"
#include "relay/wire/Codec.h"
#include "tests/rig/Cable.h"

/// What a client that lies puts on the wire between its honest strokes: tables that no honest board writes,
/// and the strokes themselves, aimed as a board aims them.
namespace lies {

/// Up to a dozen entries of any type the wire carries, under keys in and around those that the boards use.
relay::Table fuzzedTable(std::mt19937& random);

/// A stroke at `aimAngle` from the point of the mover's baseline at `strikerX`, in the mover's own frame, as
/// the table stands for the mover; `reading` is where the power bar was let go, 0 the hardest.
Stroke aimedFrom(const BoardGeometry& geometry, const std::vector<PlacedDisk>& moversLayout, float strikerX,
                 float aimAngle, float reading);

/// The first rejoin that crossed the cable from its `from`th datagram on, as a listener could cut it out.
std::optional<relay::Bytes> overheardRejoin(const Cable& cable, std::size_t from = 0);

}  // namespace lies
