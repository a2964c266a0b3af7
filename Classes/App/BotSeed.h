#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Containers.h"

/// The seed of the player's next match against the computer. The backend gives it with the record, takes it
/// for the match that the game enters next, and replays that match from it: the game does not choose who
/// breaks or what the computer does.
namespace botseed {

/// A seed travels to the backend and back as a whole number that JSON and an int both hold.
inline constexpr std::uint32_t kLargestSeed = 0x7fffffff;

/// From a record that the backend sent: at the login, and with each answer to the record's changes. A record
/// without one forgets the last, which was another account's or is spent.
void adopt(const engine::Dictionary& record);
/// Nothing before the backend has given one.
std::optional<std::uint32_t> next();

}  // namespace botseed
