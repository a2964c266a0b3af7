#pragma once

#include <string>

#include "App/RefereeVerdict.h"

/// A verdict on a match decided by the rules, signed as the rig's referee signs and handed over by a seat of
/// the player `objectId`, for a screen that counts an online match's end without having played it.
RefereeVerdict rigVerdict(const std::string& objectId, bool won, int roomType = 0);
