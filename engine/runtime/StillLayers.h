#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/scene/Canvas.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

/// What has stayed as it was since the frame before, such as a backdrop, a board and the panels beside it
/// while only the pieces on the board move, kept drawn in a texture of the window's size. A frame then copies
/// the texture and draws only the rest over it.
///
/// A batch goes into the texture when it is what it was in the frame before, at the same place in the order,
/// and lies clear of everything drawn before it that is not in the texture: drawn sooner, it covers and is
/// covered by the same pixels as in its place. The texture stands for its batches only while each of them is,
/// vertex for vertex, the batch that it was drawn from and still lies so clear: a picture that moves, shows,
/// hides, fades or takes another texture changes its batch, and so does every picture when the window changes
/// its size. Textures never change their pixels.
class StillLayers {
public:
    using Batches = std::span<const Canvas::Batch>;
    /// Draws a batch of the frame into the renderer's present target.
    using DrawBatch = std::function<void(const Canvas::Batch&)>;

    StillLayers() = default;
    StillLayers(const StillLayers&) = delete;
    StillLayers& operator=(const StillLayers&) = delete;
    ~StillLayers();

    /// Readies the texture for the frame's `batches`, drawn afresh when they have changed. Answers whether it
    /// shows any of them, for copy(); rest() holds those that it does not show. `pixels` is the size of the
    /// renderer's output.
    bool prepare(SDL_Renderer* renderer, const Canvas& frame, Batches batches, Size pixels,
                 const DrawBatch& draw);
    /// The positions among the frame's batches of those that the texture does not show, in drawing order.
    const std::vector<std::size_t>& rest() const { return others; }
    /// Where, in world space, the frame may differ from the one prepared before it, whatever the texture
    /// shows of either: where its triangles have changed, as they were and as they are.
    const std::vector<Rect>& changes() const { return changed; }
    /// Covers the whole output with the texture, or only `region`, in pixels.
    void copy(SDL_Renderer* renderer, const SDL_Rect* region = nullptr);
    /// Lets the texture go, as when the renderer has lost it, or before the renderer goes.
    void forget();
    /// How many batches the last frame took from the texture.
    std::size_t lastTaken() const { return taken; }

private:
    /// Some of the batches of a frame, each with its position among them, and their own vertices.
    struct Run {
        std::vector<std::size_t> positions;
        std::vector<Canvas::Batch> batches;
        std::vector<Canvas::Vertex> vertices;

        void take(const Canvas& frame, Batches all, std::span<const std::size_t> chosen);
        void clear();
        /// Whether its `entry`th batch is the frame's batch at its position.
        bool holds(std::size_t entry, const Canvas& frame, Batches all) const;
    };

    /// Those of the frame's batches that may go into the texture.
    std::vector<std::size_t> stillOnes(const Canvas& frame, Batches batches) const;
    /// Whether the texture still shows the batches it was drawn from, and may be drawn first.
    bool keptHolds(const Canvas& frame, Batches batches) const;
    /// Draws the texture afresh where it no longer holds, or its batches have stayed still long enough to be
    /// taken in. Whether it shows any of them.
    bool readyTexture(SDL_Renderer* renderer, const Canvas& frame, Batches batches, Size pixels,
                      const DrawBatch& draw);
    /// The changes since the frame before, whose texture showed the batches at `keptBefore`.
    std::vector<Rect> changesSince(const Canvas& frame, Batches batches,
                                   std::span<const std::size_t> keptBefore) const;
    void setRest(std::size_t count);
    bool makeTexture(SDL_Renderer* renderer, Size pixels);

    SDL_Texture* texture = nullptr;
    Size textureSize;
    /// What the texture shows.
    Run kept;
    /// What the frame before drew.
    Run previous;
    std::vector<std::size_t> others;
    std::vector<Rect> changed;
    std::size_t taken = 0;
    /// For how many frames in a row more than the texture shows might have gone into it.
    int grownFor = 0;
};

}  // namespace engine
