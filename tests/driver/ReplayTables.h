#pragma once

#include <optional>
#include <string>

#include "carrom/bot/BotLevel.h"
#include "carrom/table/StrikerStrength.h"

/// The game's own tables of strikers and of the computer's levels, as the backend hands them to the replay.
namespace replaytables {

std::optional<StrikerStrength> striker(int id);
std::optional<BotLevel> level(int level);

/// The same, as the replay program's arguments.
std::string strikersArgument();
std::string levelsArgument();

}  // namespace replaytables
