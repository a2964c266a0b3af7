#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

/// Premultiplied RGBA pixels, the top row first.
struct Image {
    /// No side is longer: every renderer can hold it, and a hostile file cannot claim much memory.
    static constexpr int kMaxSide = 4096;
    static constexpr int kBytesPerPixel = 4;

    /// The size that a PNG or JPEG declares in its first bytes. None for anything else, or when too large.
    static std::optional<Size> declaredSize(std::string_view bytes);
    /// Safe on any thread.
    static std::optional<Image> decode(std::string_view bytes);

    /// Transparent.
    Image(int width, int height);

    /// Raises a pixel to white of this coverage. Points outside are ignored.
    void addWhite(int x, int y, std::uint8_t coverage);
    bool isOpaque() const;

    int width;
    int height;
    std::vector<std::uint8_t> pixels;
};

}  // namespace engine
