#pragma once

#include <memory>
#include <span>

struct SDL_Rect;

namespace engine {

/// Sends the display only the parts of a frame that changed, keeping the window's picture in its back buffer
/// from one frame to the next instead of swapping the buffers.
///
/// Only where the processor draws: there every pixel of a frame costs, and so does sending a whole frame to
/// the display, while a swap would leave the back buffer's contents undefined. A graphics card swaps in step
/// with the display and draws a whole frame at little cost, so there the window presents as usual.
class PartialPresent {
public:
    /// Null unless the context that the window's renderer has just made current can copy parts of its back
    /// buffer to the screen and draws in software.
    static std::unique_ptr<PartialPresent> probe();

    PartialPresent(const PartialPresent&) = delete;
    PartialPresent& operator=(const PartialPresent&) = delete;
    ~PartialPresent();

    /// Shows those parts of the back buffer, given in pixels from its top-left corner, once what was drawn
    /// into it has been handed to the context. `height` is the back buffer's.
    void present(std::span<const SDL_Rect> regions, int height);

private:
    struct Calls;

    explicit PartialPresent(std::unique_ptr<Calls> calls);

    std::unique_ptr<Calls> calls;
};

}  // namespace engine
