#pragma once

#include <span>

#include "carrom/table/Stroke.h"

/// What the mover writes to the debug log, so that a stroke on which two boards differed can be played again.
void logStroke(const Stroke& stroke, std::span<const engine::Vec2> disks);
void logPositionsSent(std::span<const engine::Vec2> disks);
