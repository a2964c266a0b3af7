#pragma once

#include <cstdint>
#include <iterator>
#include <random>

namespace soak {

/// A random source apart from the game's.
class Dice {
public:
    /// Each use of a case's seed has a `stream` of its own.
    Dice(std::uint32_t seed, std::uint32_t stream) {
        std::seed_seq sequence{seed, stream};
        random.seed(sequence);
    }

    float between(float low, float high) { return std::uniform_real_distribution(low, high)(random); }
    bool chance(float share) { return between(0, 1) < share; }
    bool oneIn(int times) { return below(times) == 0; }
    int below(int limit) { return std::uniform_int_distribution(0, limit - 1)(random); }
    template <class Choices>
    auto oneOf(const Choices& choices) {
        return choices[below(static_cast<int>(std::size(choices)))];
    }

private:
    std::mt19937 random;
};

}  // namespace soak
