#pragma once

#include <functional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/runtime/Application.h"

namespace engine {

struct LaunchOptions {
    /// The folder below which the search paths lie.
    std::string assetFolder;
    /// Where the settings store is kept. Its folder is made when it is missing.
    std::string settingsFile;
    /// In pixels.
    Size windowSize{1280, 720};
    /// Prints the debug log.
    bool verbose = false;
    /// Runs at the start of every frame: the place to deliver what other threads have queued.
    std::function<void()> onFrame;
};

/// Opens the window and runs the application on the calling thread, until the window is closed or
/// requestQuit() is called. Answers the exit status: not 0, after a message, when there is no display.
/// Installs no signal handler.
int run(Application& application, const LaunchOptions& options);

class Runtime;

/// The frame loop of run(), for an application that has been launched: input, update and drawing, at most
/// once a frame interval by the real clock, while `goOn` answers true. False when the player has closed the
/// window.
bool runFrames(Runtime& runtime, const std::function<bool()>& goOn);

/// Ends run() after the current frame. Safe from any thread and from a signal handler.
void requestQuit();

}  // namespace engine
