#pragma once

#include <cstdint>

/// The computer opponent's own source of chance, drawn by its decisions alone. Seeded with the match's seed,
/// it makes the same choices wherever the match is played out again.
class BotRandom {
public:
    explicit BotRandom(std::uint32_t seed) : state(seed) {}

    /// A uniform 32-bit number.
    std::uint32_t next();

private:
    std::uint64_t state;
};
