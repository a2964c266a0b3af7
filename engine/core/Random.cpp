/*
 * Draws all numbers from one Mersenne Twister, made on first use; reseeding it restarts the
 * sequence for every caller.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937& source() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

std::uint32_t random32() {
    return static_cast<std::uint32_t>(source()());
}

void seedRandom(std::uint32_t seed) {
    source().seed(seed);
}

}  // namespace engine
