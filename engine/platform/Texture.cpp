#include "engine/platform/Texture.h"

#include <SDL.h>

#include "engine/platform/Files.h"
#include "engine/platform/Image.h"

namespace engine {

Texture* Texture::fromBytes(std::string_view bytes) {
    std::optional<Image> image = Image::decode(bytes);
    return image ? make<Texture>(std::move(*image)) : nullptr;
}

Texture::Texture(Image image)
    : pixelSize{static_cast<float>(image.width), static_cast<float>(image.height)},
      pixels(std::make_unique<Image>(std::move(image))) {}

Texture::Texture(std::string name, std::string path, Size size)
    : fileName(std::move(name)), filePath(std::move(path)), pixelSize(size) {}

Texture::~Texture() {
    if (uploaded) SDL_DestroyTexture(uploaded);
}

SDL_Texture* Texture::upload(SDL_Renderer* renderer) {
    if (!filePath.empty()) {
        if (auto image = Image::decode(readFile(std::exchange(filePath, {})).value_or(""))) {
            pixels = std::make_unique<Image>(std::move(*image));
        } else {
            files().reportUnusable(fileName);
        }
    }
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
