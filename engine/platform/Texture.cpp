/*
 * Takes a picture from a file or from decoded pixels to an SDL texture. The path, the pending
 * decoding, the pixels and the uploaded texture are successive stages: each step empties the one
 * before, so it happens once however often upload() is called.
 */
#include "engine/platform/Texture.h"

#include <SDL.h>

#include <future>

#include "engine/platform/Files.h"
#include "engine/platform/Image.h"

namespace engine {

struct Texture::Decoding {
    std::future<std::optional<Image>> image;
};

Texture* Texture::fromBytes(std::string_view bytes) {
    std::optional<Image> image = Image::decode(bytes);
    return image ? make<Texture>(std::move(*image)) : nullptr;
}

Texture::Texture(Image image)
    : pixelSize{static_cast<float>(image.width), static_cast<float>(image.height)},
      pixels(std::make_unique<Image>(std::move(image))) {}

// Needs the size up front, as the layout may ask for it long before decoding. With an empty path
// nothing is ever decoded, and upload() answers null.
Texture::Texture(std::string name, std::string path, Size size)
    : fileName(std::move(name)), filePath(std::move(path)), pixelSize(size) {}

Texture::~Texture() {
    if (uploaded) SDL_DestroyTexture(uploaded);
}

// Taking the path out makes a second call do nothing. A file that cannot be read decodes as empty
// bytes, which yields no image.
void Texture::prepare() {
    if (filePath.empty()) return;
    const auto decode = [](const std::string& path) { return Image::decode(readFile(path).value_or("")); };
    decoding = std::make_unique<Decoding>(Decoding{std::async(decode, std::exchange(filePath, {}))});
}

SDL_Texture* Texture::upload(SDL_Renderer* renderer) {
    prepare();
    // get() waits for the decoding to finish and may be called only once per future.
    if (const std::unique_ptr<Decoding> finished = std::move(decoding)) {
        if (std::optional<Image> image = finished->image.get()) {
            pixels = std::make_unique<Image>(std::move(*image));
        } else {
            files().reportUnusable(fileName);
        }
    }
    // The pixels are freed at the end of this block, so `opaque` has to be worked out here.
    if (const std::unique_ptr<Image> image = std::move(pixels)) {
        opaque = image->isOpaque();
        uploaded = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image->width,
                                     image->height);
        SDL_UpdateTexture(uploaded, nullptr, image->pixels.data(), image->width * Image::kBytesPerPixel);
        SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
    }
    return uploaded;
}

}  // namespace engine
