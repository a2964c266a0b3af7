/*
 * Holds colours as plain values that are compared component by component. Leaving out the alpha
 * gives an opaque colour, as the named constants do, and withAlpha() returns a changed copy.
 */
#pragma once

#include <cstdint>

namespace engine {

/// Components from 0 to 255, not premultiplied.
struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color withAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color&) const = default;
};

namespace colors {
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kGrey{140, 140, 140};
inline constexpr Color kRed{255, 0, 0};
inline constexpr Color kYellow{255, 255, 0};
}  // namespace colors

}  // namespace engine
