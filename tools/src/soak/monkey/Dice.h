/*
 * Draws everything from one seeded generator, so the same calls in the same order repeat the same
 * results.
 */
#pragma once

#include <cstdint>
#include <iterator>
#include <random>

/// A random source apart from the game's.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : source(seed) {}

    float between(float low, float high) { return std::uniform_real_distribution(low, high)(source); }
    /// From 0 to `bound` - 1.
    int below(int bound) { return std::uniform_int_distribution(0, bound - 1)(source); }
    bool oneIn(int times) { return below(times) == 0; }
    // Needs at least one choice, and returns a reference into `choices`.
    const auto& among(const auto& choices) { return choices[below(static_cast<int>(std::size(choices)))]; }

private:
    std::mt19937 source;
};
