#include "carrom/bot/BotRandom.h"

namespace {

// A Weyl sequence whose every value is mixed well: any seed, 0 included, gives an even stream.
constexpr std::uint64_t kIncrement = 0x9e3779b97f4a7c15;
constexpr std::uint64_t kFirstMix = 0xbf58476d1ce4e5b9;
constexpr std::uint64_t kSecondMix = 0x94d049bb133111eb;
constexpr int kFirstShift = 30;
constexpr int kSecondShift = 27;
constexpr int kLastShift = 31;
constexpr int kHighHalf = 32;

}  // namespace

std::uint32_t BotRandom::next() {
    std::uint64_t mixed = state += kIncrement;
    mixed = (mixed ^ (mixed >> kFirstShift)) * kFirstMix;
    mixed = (mixed ^ (mixed >> kSecondShift)) * kSecondMix;
    mixed ^= mixed >> kLastShift;
    return static_cast<std::uint32_t>(mixed >> kHighHalf);
}
