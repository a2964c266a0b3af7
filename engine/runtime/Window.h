#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/runtime/Application.h"
#include "engine/runtime/PartialPresent.h"
#include "engine/runtime/StillLayers.h"
#include "engine/scene/Canvas.h"

struct SDL_Rect;
struct SDL_Window;
union SDL_Event;

namespace engine {

/// The program's window: it shows a canvas, and turns the mouse and keyboard into the director's input.
/// Whatever its shape, the picture keeps its proportions.
class Window {
public:
    /// Null, after a message, when there is no display.
    static std::unique_ptr<Window> open(const SurfaceAttributes& attributes, Size size);

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    void setIcon(const std::string& path);

    /// Delivers the input that has arrived. False when the player has closed the window.
    bool pollEvents(Application& application);
    bool isMinimised() const { return minimised; }
    /// What the window shows has been covered, stretched or thrown away since show() was last called.
    bool hasLostPicture() const { return lostPicture; }
    /// How many batches of the last frame drawn came from the pictures kept of the still layers.
    std::size_t stillBatches() const { return stillLayers.lastTaken(); }
    /// How much of the window the last frame shown drew and sent to the display, from 0 to 1.
    double drawnShare() const { return lastDrawnShare; }

    void show(const Canvas& canvas);
    /// Draws the canvas into a PNG file of the window's size.
    bool save(const Canvas& canvas, const std::string& path);

private:
    Window() = default;

    /// Draws the whole frame, or with `repair`, over the frame before it, only where the two differ. Answers
    /// the regions drawn, in pixels; nothing when it drew the whole.
    std::optional<std::vector<SDL_Rect>> draw(const Canvas& canvas, bool repair);
    void drawBatch(const Canvas& canvas, const Canvas::Batch& batch, const Transform& toPixels,
                   const SDL_Rect* within = nullptr);
    std::size_t firstVisibleBatch(const Canvas& canvas);
    bool hidesBackdrop(const Canvas::Batch& batch);

    void onMouse(const SDL_Event& event);
    void onWindowEvent(int kind, Application& application);
    void flushMove();
    Vec2 toWorld(int x, int y) const;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<Vec2> pixelPositions;
    StillLayers stillLayers;
    /// Null where the window swaps its buffers.
    std::unique_ptr<PartialPresent> partialPresent;
    /// The back buffer holds the picture last shown, and the screen shows all of it.
    bool pictureKept = false;
    /// The size of the back buffer, in pixels, when it was last swapped.
    Size presented;
    double lastDrawnShare = 1;
    std::optional<Vec2> pendingMove;
    bool minimised = false;
    bool lostPicture = true;
};

}  // namespace engine
