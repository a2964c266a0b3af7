#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct Image;

/// A picture that can be drawn. It is decoded and handed to the renderer when it is first drawn, so a game
/// that runs without a window pays for neither.
class Texture : public Ref {
public:
    /// Decodes a PNG or JPEG that came from outside. Null when it is neither, is corrupt or is too large.
    static Texture* fromBytes(std::string_view bytes);

    explicit Texture(Image image);
    Texture(std::string name, std::string path, Size size);
    ~Texture() override;

    /// The file name that it was asked for by; empty when it came from no file.
    const std::string& name() const { return fileName; }
    /// In pixels.
    Size size() const { return pixelSize; }

private:
    friend class Window;
    struct Decoding;

    /// Starts decoding on another thread, so that a new screen's pictures need not wait for each other.
    void prepare();
    /// Null when the file turns out to be corrupt.
    SDL_Texture* upload(SDL_Renderer* renderer);

    std::string fileName;
    std::string filePath;
    Size pixelSize;
    std::unique_ptr<Decoding> decoding;
    std::unique_ptr<Image> pixels;
    SDL_Texture* uploaded = nullptr;
    bool opaque = false;
};

}  // namespace engine
