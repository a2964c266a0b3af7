/*
 * Turns the bytes of a PNG or JPEG into premultiplied RGBA pixels, and reads a picture's size from
 * its header without decoding it. decode() asks declaredSize() first, so bytes of another kind, or
 * with a side of 0 or above the limit, never reach a decoder. Both tell the formats apart by the
 * leading signature, not by a file name. Failures come back as an empty optional.
 */
#include "engine/platform/Image.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/core/Handle.h"

namespace engine {
namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1A\n";
constexpr std::string_view kJpegSignature = "\xFF\xD8";

// The cast to unsigned char matters: where char is signed, a byte from 0x80 up would set all the
// higher bits of the result. The bytes 0x04 0xB0 give 4 * 256 + 176 = 1200. The offset must not
// lie past the end, or substr() throws, so callers check the length first.
std::uint32_t bigEndian(std::string_view bytes, std::size_t offset, std::size_t length) {
    std::uint32_t value = 0;
    for (const char byte : bytes.substr(offset, length))
        value = value << 8 | static_cast<unsigned char>(byte);
    return value;
}

std::optional<Size> checkedSize(std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0 || width > Image::kMaxSide || height > Image::kMaxSide) return std::nullopt;
    return Size{static_cast<float>(width), static_cast<float>(height)};
}

// Eight bytes of signature and four of chunk length come before the name at 12. The width follows
// at 16 and the height at 20, hence the minimum of 24 bytes.
std::optional<Size> pngSize(std::string_view bytes) {
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    return checkedSize(bigEndian(bytes, 16, 4), bigEndian(bytes, 20, 4));
}

// Walks the segments after the two signature bytes until a frame header gives the size. The length
// counts its own two bytes but not the marker's: a segment at 2 of length 16 puts the next at 2 +
// 2 + 16 = 20. The loop's bound of 9 bytes covers the furthest read, the width at 7 and 8.
std::optional<Size> jpegSize(std::string_view bytes) {
    // Segments are 0xFF, a kind and a length. Anything else is refused: a decoder might read it another way.
    for (std::size_t at = 2; at + 9 <= bytes.size() && bytes[at] == '\xFF';
         at += 2 + bigEndian(bytes, at + 2, 2)) {
        const std::uint32_t kind = bigEndian(bytes, at + 1, 1);
        const bool frameHeader = kind >= 0xC0 && kind <= 0xC2;
        // The height is stored before the width.
        if (frameHeader) return checkedSize(bigEndian(bytes, at + 7, 2), bigEndian(bytes, at + 5, 2));
        const bool tableOrNote =
            kind == 0xC4 || kind == 0xDB || kind == 0xDD || (kind >= 0xE0 && kind <= 0xFE);
        if (!tableOrNote) break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Size> Image::declaredSize(std::string_view bytes) {
    if (bytes.starts_with(kPngSignature)) return pngSize(bytes);
    if (bytes.starts_with(kJpegSignature)) return jpegSize(bytes);
    return std::nullopt;
}

std::optional<Image> Image::decode(std::string_view bytes) {
    using Surface = Handle<SDL_Surface, SDL_FreeSurface>;
    // The decoders would otherwise set themselves up on first use, which is not safe on two threads at once.
    [[maybe_unused]] static const int decoders = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (!declaredSize(bytes)) return std::nullopt;
    const Handle<SDL_RWops, SDL_RWclose> stream(
        SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    const Surface decoded(bytes.starts_with(kPngSignature) ? IMG_LoadPNG_RW(stream.get())
                                                           : IMG_LoadJPG_RW(stream.get()));
    if (!decoded) return std::nullopt;

    // Straight into the result: for a backdrop, touching fresh memory costs more than decoding does.
    Image image(decoded->w, decoded->h);
    // Borrows the pixels of `image` and frees none of them, so the blit converts any source format
    // directly into the result.
    const Surface view(SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                          image.width * kBytesPerPixel,
                                                          SDL_PIXELFORMAT_RGBA32));
    // Copies alpha as it is; blending onto the transparent target would alter the colours instead.
    SDL_SetSurfaceBlendMode(decoded.get(), SDL_BLENDMODE_NONE);
    if (SDL_BlitSurface(decoded.get(), nullptr, view.get(), nullptr) != 0) return std::nullopt;

    std::uint8_t* const end = image.pixels.data() + image.pixels.size();
    // Multiplies the colours by alpha; adding 127 rounds to the nearest. A channel of 200 at alpha
    // 128 becomes (25600 + 127) / 255 = 100.
    for (std::uint8_t* pixel = image.pixels.data(); pixel != end; pixel += kBytesPerPixel) {
        const unsigned alpha = pixel[3];
        if (alpha == 255) continue;
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = (pixel[channel] * alpha + 127) / 255;
    }
    return image;
}

Image::Image(int width, int height)
    : width(width), height(height), pixels(static_cast<std::size_t>(width) * height * kBytesPerPixel) {}

// Premultiplied white has four equal channels, so the first one stands for all. The larger
// coverage wins rather than the sum: 100 followed by 60 stays 100.
void Image::addWhite(int x, int y, std::uint8_t coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* pixel = pixels.data() + (y * width + x) * kBytesPerPixel;
    std::fill_n(pixel, kBytesPerPixel, std::max(*pixel, coverage));
}

bool Image::isOpaque() const {
    for (std::size_t alpha = 3; alpha < pixels.size(); alpha += kBytesPerPixel) {
        if (pixels[alpha] != 255) return false;
    }
    return true;
}

}  // namespace engine
