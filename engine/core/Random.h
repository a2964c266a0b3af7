#pragma once

#include <cstdint>

namespace engine {

/// A uniform 32-bit number from the game's one random source.
std::uint32_t random32();

/// Makes the numbers that follow reproducible. Without it the source is seeded by the system.
void seedRandom(std::uint32_t seed);

}  // namespace engine
