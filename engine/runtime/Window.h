#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/runtime/Application.h"
#include "engine/runtime/StillLayers.h"
#include "engine/scene/Canvas.h"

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

    void show(const Canvas& canvas);
    /// Draws the canvas into a PNG file of the window's size.
    bool save(const Canvas& canvas, const std::string& path);

private:
    Window() = default;

    void draw(const Canvas& canvas);
    void drawBatch(const Canvas& canvas, const Canvas::Batch& batch, const Transform& toPixels);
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
    std::optional<Vec2> pendingMove;
    bool minimised = false;
    bool lostPicture = true;
};

}  // namespace engine
