/*
 * Compares each frame's batches with those of the frame before, keeps the unchanged ones drawn in
 * a texture, and works out where the picture may differ. prepare() leads: readyTexture() reuses or
 * redraws the texture and sets what rest() answers, changesSince() compares old and new, and only
 * then does the frame replace `previous`, which both have read. `kept` must describe exactly what
 * the texture holds, so the two are cleared and filled together. Positions ascend throughout, as
 * the walks that match them against a frame and the binary searches need. copy() is for after a
 * prepare() that answered true.
 */
#include "engine/runtime/StillLayers.h"

#include <SDL.h>

#include <algorithm>
#include <numeric>

namespace engine {
namespace {

/// Moving pictures come to rest one by one, and may set off again at once: the texture takes in what has come
/// to rest only once it has stayed so for a while, since drawing it anew costs a whole frame.
constexpr int kFramesBeforeGrowing = 10;
/// How far round a batch's corners its pixels may reach, in design units.
constexpr float kBleed = 1;

std::span<const Canvas::Vertex> verticesOf(const std::vector<Canvas::Vertex>& all,
                                           const Canvas::Batch& batch) {
    // `firstVertex` counts within the vector that the batch belongs to, so a Run's batch goes with
    // the Run's vertices and a frame's batch with the frame's.
    return std::span(all).subspan(batch.firstVertex, batch.vertexCount);
}

/// Where triangles can touch pixels, in world space.
Rect reachOf(std::span<const Canvas::Vertex> vertices, const Rect& clip) {
    if (vertices.empty()) return {};
    Vec2 low = vertices.front().position;
    Vec2 high = low;
    for (const Canvas::Vertex& vertex : vertices) {
        low = {std::min(low.x, vertex.position.x), std::min(low.y, vertex.position.y)};
        high = {std::max(high.x, vertex.position.x), std::max(high.y, vertex.position.y)};
    }
    // Corners from x 10 to 20 give a left edge of 9 and a width of 12, so 9 to 21. The clip comes
    // after the margin, which therefore cannot reach beyond it.
    const Rect reach{low.x - kBleed, low.y - kBleed, high.x - low.x + 2 * kBleed,
                     high.y - low.y + 2 * kBleed};
    return reach.intersection(clip);
}

Rect reachOf(const Canvas& frame, const Canvas::Batch& batch) {
    return reachOf(verticesOf(frame.vertices(), batch), batch.clip);
}

/// Whether the same triangles would be drawn the same way.
bool sameKind(const Canvas::Batch& one, const Canvas::Batch& other) {
    // Vertices are left out here: holds() compares them for the batch as a whole, changesSince()
    // triangle by triangle.
    return one.texture == other.texture && one.clip == other.clip && one.translucent == other.translucent &&
           one.coversScreen == other.coversScreen;
}

bool clearOf(const Rect& reach, const std::vector<Rect>& others) {
    return std::ranges::none_of(others, [&](const Rect& other) { return other.intersects(reach); });
}

}  // namespace

StillLayers::~StillLayers() {
    // Does nothing once forget() has been called, as it must have been if the renderer is already
    // gone.
    forget();
}

// Copies the chosen batches, so that the Run outlives the canvas, which is filled anew for later
// frames. `chosen` must ascend, since `positions` takes over its order.
void StillLayers::Run::take(const Canvas& frame, Batches all, std::span<const std::size_t> chosen) {
    clear();
    for (const std::size_t position : chosen) {
        Canvas::Batch batch = all[position];
        const std::span<const Canvas::Vertex> own = verticesOf(frame.vertices(), batch);
        // Read before the insertion, this is where the batch's vertices will begin: chosen batches
        // of 6 and 9 vertices start at 0 and 6, wherever they lay in the frame.
        batch.firstVertex = vertices.size();
        vertices.insert(vertices.end(), own.begin(), own.end());
        positions.push_back(position);
        batches.push_back(std::move(batch));
    }
}

void StillLayers::Run::clear() {
    positions.clear();
    batches.clear();
    vertices.clear();
}

// `entry` must be below the number of batches held. A frame too short to have a batch at that
// position answers false.
bool StillLayers::Run::holds(std::size_t entry, const Canvas& frame, Batches all) const {
    if (positions[entry] >= all.size()) return false;
    const Canvas::Batch& ours = batches[entry];
    const Canvas::Batch& theirs = all[positions[entry]];
    return sameKind(ours, theirs) &&
           std::ranges::equal(verticesOf(vertices, ours), verticesOf(frame.vertices(), theirs));
}

// Say batch 1 of four has moved. Batch 0 is still, and so is batch 2 if it lies clear of batch 1.
// Batch 3, unchanged but lying over batch 1, is not, and its own reach then keeps out whatever
// overlaps it later in the order.
std::vector<std::size_t> StillLayers::stillOnes(const Canvas& frame, Batches batches) const {
    std::vector<std::size_t> still;
    std::vector<Rect> changed;
    for (std::size_t position = 0; position < batches.size(); ++position) {
        const Rect reach = reachOf(frame, batches[position]);
        // The frame before drew the same batches in the same order up to here.
        const bool same = position < previous.positions.size() && previous.holds(position, frame, batches);
        // `previous` was taken with all positions, so its entry n is batch n of that frame and
        // `position` serves as both.
        if (same && clearOf(reach, changed)) {
            still.push_back(position);
        } else {
            changed.push_back(reach);
        }
    }
    return still;
}

bool StillLayers::keptHolds(const Canvas& frame, Batches batches) const {
    // An empty run would pass every test below, and the texture would then be copied for nothing.
    if (kept.positions.empty()) return false;
    std::vector<Rect> drawnLater;
    std::size_t entry = 0;
    for (std::size_t position = 0; position < batches.size(); ++position) {
        const Rect reach = reachOf(frame, batches[position]);
        if (entry < kept.positions.size() && kept.positions[entry] == position) {
            // With batches 0 and 2 in the texture, batch 1 may move under batch 2. Batch 2 is
            // unchanged, but the texture would now put it beneath batch 1, so it no longer serves.
            if (!kept.holds(entry++, frame, batches) || !clearOf(reach, drawnLater)) return false;
        } else {
            drawnLater.push_back(reach);
        }
    }
    // Entries are left over when the frame has become too short to reach their positions.
    return entry == kept.positions.size();
}

std::vector<Rect> StillLayers::changesSince(const Canvas& frame, Batches batches,
                                            std::span<const std::size_t> keptBefore) const {
    // The texture and the rest over it show what all the batches would, drawn in their order: the picture can
    // differ only where a triangle differs from the one at its place in the frame before, as it was and as it
    // is, and where a batch has gone into the texture or come out of it, since the texture may round an edge
    // that lies on the middle of a pixel to its other side.
    constexpr std::size_t kCorners = 3;
    std::vector<Rect> changes;
    // Runs to the end of the longer frame, so that batches which have gone or are new are reported
    // too.
    for (std::size_t position = 0; position < std::max(previous.batches.size(), batches.size()); ++position) {
        const Canvas::Batch* was = position < previous.batches.size() ? &previous.batches[position] : nullptr;
        const Canvas::Batch* is = position < batches.size() ? &batches[position] : nullptr;
        if (was && is &&
            std::ranges::binary_search(keptBefore, position) !=
                std::ranges::binary_search(kept.positions, position)) {
            changes.push_back(reachOf(verticesOf(previous.vertices, *was), was->clip));
            changes.push_back(reachOf(frame, *is));
            continue;
        }
        const std::span<const Canvas::Vertex> old =
            was ? verticesOf(previous.vertices, *was) : std::span<const Canvas::Vertex>();
        const std::span<const Canvas::Vertex> now =
            is ? verticesOf(frame.vertices(), *is) : std::span<const Canvas::Vertex>();
        const bool alike = was && is && sameKind(*was, *is);
        // Vertex counts must be multiples of three. With 9 old and 6 new vertices the corners are
        // 0, 3 and 6; at 6 there is no new triangle, and only the old one's reach is added.
        for (std::size_t corner = 0; corner < std::max(old.size(), now.size()); corner += kCorners) {
            const auto triangle = [&](std::span<const Canvas::Vertex> vertices) {
                return corner < vertices.size() ? vertices.subspan(corner, kCorners)
                                                : std::span<const Canvas::Vertex>();
            };
            const std::span<const Canvas::Vertex> oldOne = triangle(old);
            const std::span<const Canvas::Vertex> newOne = triangle(now);
            if (alike && std::ranges::equal(oldOne, newOne)) continue;
            if (!oldOne.empty()) changes.push_back(reachOf(oldOne, was->clip));
            if (!newOne.empty()) changes.push_back(reachOf(newOne, is->clip));
        }
    }
    // Triangles that lie wholly outside their clip leave nothing to draw again.
    std::erase_if(changes, [](const Rect& change) { return change.width <= 0 || change.height <= 0; });
    return changes;
}

bool StillLayers::prepare(SDL_Renderer* renderer, const Canvas& frame, Batches batches, Size pixels,
                          const DrawBatch& draw) {
    // A copy, because readyTexture() may replace `kept`, and changesSince() needs both to find the
    // batches that went in or came out.
    const std::vector<std::size_t> keptBefore = kept.positions;
    const bool shown = readyTexture(renderer, frame, batches, pixels, draw);
    changed = changesSince(frame, batches, keptBefore);
    std::vector<std::size_t> all(batches.size());
    std::iota(all.begin(), all.end(), 0);
    previous.take(frame, batches, all);
    return shown;
}

bool StillLayers::readyTexture(SDL_Renderer* renderer, const Canvas& frame, Batches batches, Size pixels,
                               const DrawBatch& draw) {
    const std::vector<std::size_t> still = stillOnes(frame, batches);
    // Forgetting also empties `kept`, so a texture of the new size is drawn from scratch below.
    if (pixels != textureSize) forget();

    if (texture && keptHolds(frame, batches)) {
        // With 3 batches kept and 5 still, the old texture serves for nine frames, and the tenth
        // in a row draws it anew with all 5. One frame with no more than 3 still starts the count
        // again.
        grownFor = still.size() > kept.positions.size() ? grownFor + 1 : 0;
        if (grownFor < kFramesBeforeGrowing) {
            setRest(batches.size());
            return true;
        }
    }
    grownFor = 0;
    kept.clear();
    // `kept` is empty by now, so the rest is every batch and the caller draws the whole frame
    // itself.
    if (still.empty() || !makeTexture(renderer, pixels)) {
        setRest(batches.size());
        return false;
    }

    SDL_SetRenderTarget(renderer, texture);
    SDL_RenderSetClipRect(renderer, nullptr);
    // The same black that Window::draw() puts under a frame without a texture, so both ways give
    // one picture.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer);
    for (const std::size_t position : still)
        draw(batches[position]);
    SDL_RenderSetClipRect(renderer, nullptr);
    // Back to the window's back buffer; otherwise whatever is drawn next would land in the
    // texture.
    SDL_SetRenderTarget(renderer, nullptr);
    kept.take(frame, batches, still);
    setRest(batches.size());
    return true;
}

// Of 5 batches with 1 and 3 kept, the others are 0, 2 and 4, and 2 are taken. It must follow every
// change of `kept` within a frame.
void StillLayers::setRest(std::size_t count) {
    others.clear();
    std::size_t entry = 0;
    for (std::size_t position = 0; position < count; ++position) {
        if (entry < kept.positions.size() && kept.positions[entry] == position) {
            ++entry;
        } else {
            others.push_back(position);
        }
    }
    taken = kept.positions.size();
}

void StillLayers::copy(SDL_Renderer* renderer, const SDL_Rect* region) {
    // The clip stays set afterwards; the caller sets its own or lifts it.
    SDL_RenderSetClipRect(renderer, region);
    SDL_RenderCopy(renderer, texture, region, region);
}

// `others` stays as it was, so prepare() must run again before rest() is used.
void StillLayers::forget() {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    textureSize = {};
    kept.clear();
    taken = 0;
}

bool StillLayers::makeTexture(SDL_Renderer* renderer, Size pixels) {
    // An existing texture has the right size, as readyTexture() has dropped any other.
    if (texture) return true;
    if (!SDL_RenderTargetSupported(renderer)) return false;
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                static_cast<int>(pixels.width), static_cast<int>(pixels.height));
    if (!texture) return false;
    // Copying replaces the pixels beneath, so no clear is needed first, and each texel lands on
    // one pixel without smoothing.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    textureSize = pixels;
    return true;
}

}  // namespace engine
