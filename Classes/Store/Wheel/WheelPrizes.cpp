/*
 * Holds the prize table and turns a prize into the rotation that brings it to the top of the
 * wheel. The entries have to stay in the order of their numbers without gaps, because SpinWheel
 * looks up prize n at index n - 1, while turnTo() works from the number itself.
 */
#include "Store/Wheel/WheelPrizes.h"

#include "engine/core/Random.h"

using namespace engine;

namespace wheel {
namespace {

using enum PrizeType;

// Number, type, amount, threshold, icon, label.
constexpr SpinWheelItem kPrizes[] = {
    {1, BullsEye, 1, 4, {{0.6465f, 0.8482f}, 0}, {{0.6161f, 0.776f}, -62.73f}},
    {2, Coins, 20000, 500, {{0.7669f, 0.7664f}, 32.35f}, {{0.681f, 0.6839f}, -43.12f}},
    {3, Powder, 5, 8, {{0.8512f, 0.6375f}, 70.7f}, {{0.7363f, 0.5964f}, -23.08f}},
    {4, MysteryStriker, -1, 2000, {{0.8809f, 0.4963f}, 87.97f}, {{0.7904f, 0.4951f}, 0}},
    {5, Coins, 1000, 10, {{0.8505f, 0.3529f}, 107.05f}, {{0.7561f, 0.3881f}, 20.64f}},
    {6, Coins, 300, 4, {{0.7679f, 0.2304f}, 123.96f}, {{0.7019f, 0.296f}, 43.31f}},
    {7, Coins, 100000, 2000, {{0.6452f, 0.1531f}, -33.27f}, {{0.5909f, 0.2758f}, 68.04f}},
    {8, Coins, 50, 1, {{0.504f, 0.1234f}, -2.45f}, {{0.5f, 0.2029f}, 89.62f}},
    {9, Coins, 750, 8, {{0.3587f, 0.1503f}, 18.99f}, {{0.3936f, 0.2397f}, 109.73f}},
    {10, BullsEye, 10, 100, {{0.2471f, 0.2413f}, 0}, {{0.312f, 0.3043f}, 132.84f}},
    {11, Powder, 1, 4, {{0.173f, 0.3602f}, -111.65f}, {{0.253f, 0.3907f}, 157.65f}},
    {12, Coins, 500, 5, {{0.1244f, 0.4929f}, -83.36f}, {{0.2211f, 0.4969f}, 177.63f}},
    {13, Coins, 250, 3, {{0.1617f, 0.635f}, -70.03f}, {{0.2476f, 0.5968f}, 200.34f}},
    {14, Cash, 100, 1000, {{0.2463f, 0.759f}, 26.49f}, {{0.3087f, 0.6943f}, -134.65f}},
    {15, Coins, 10000, 100, {{0.3662f, 0.839f}, -31.82f}, {{0.4057f, 0.7311f}, -114.16f}},
    {16, Cash, 500, 2000, {{0.502f, 0.856f}, 71.08f}, {{0.5053f, 0.7703f}, -90}},
};

// Has to be whole: a fraction would shift the sector at which the wheel stops.
constexpr float kFullTurns = 6;
/// The wheel stops up to this many degrees off the middle of the sector, well inside it.
constexpr unsigned kMaxScatter = 7;

}  // namespace

std::span<const SpinWheelItem> prizes() {
    return kPrizes;
}

float turnTo(const SpinWheelItem& prize) {
    // Gives 0 to 7 degrees. Half a sector is 11.25, so the wheel stops at least 4.25 degrees from
    // the sector's edge.
    const auto scatter = static_cast<float>(random32() % (kMaxScatter + 1));
    const bool clockwise = random32() % 2 == 1;
    // Prizes are numbered clockwise from the top, so the wheel turns back, by a negative angle, to
    // fetch one. Prize 4 with a clockwise scatter of 5 gives -2160 - 90 + 5 = -2245.
    return -360 * kFullTurns - static_cast<float>(prize.number) * kSectorAngle +
           (clockwise ? scatter : -scatter);
}

}  // namespace wheel
