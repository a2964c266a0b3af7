#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/runtime/Launch.h"
#include "engine/scene/Canvas.h"

namespace engine {

class Window;

/// One run of the application, a frame at a time. run() drives it by the clock, and tests by hand. It needs
/// no window. Its end is the end of every service.
class Runtime {
public:
    Runtime(Application& application, LaunchOptions options);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    /// Does nothing when it is already open. False, after a message, when there is no display.
    bool openWindow();
    /// Launches the application and enters its first scene.
    bool launch();

    /// Delivers the window's input. False when the player has closed it.
    bool pollInput();
    /// Everything that a frame does but input and drawing.
    void update(float seconds);
    /// Draws a frame when the screen would show something else than it does, and answers whether it did.
    /// Otherwise the window goes on showing the last one. Without a window, or while it is minimised, it
    /// never draws.
    bool draw();
    /// Makes the next draw() draw, changed or not.
    void invalidate();
    /// How many frames draw() has drawn.
    long framesDrawn() const { return drawn; }
    /// How many batches of the last frame drawn came from the picture kept of what had stayed still.
    std::size_t stillBatches() const;
    /// How much of the window the last frame drawn drew again and sent to the display, from 0 to 1.
    double drawnShare() const;
    /// Opens the window when there is none.
    bool saveScreenshot(const std::string& path);

private:
    Application& application;
    LaunchOptions options;
    std::unique_ptr<Window> window;
    Canvas canvas;
    /// What the window shows.
    Canvas shown;
    std::optional<std::uint64_t> drawnRevision;
    long drawn = 0;
};

}  // namespace engine
