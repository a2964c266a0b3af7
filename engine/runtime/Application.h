#pragma once

#include <string>

namespace engine {

/// What the application asks of its window. The depths are in bits.
struct SurfaceAttributes {
    std::string title;
    /// A picture among the resources; may be empty.
    std::string icon;
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 0;
    int depth = 0;
    int stencil = 0;
};

/// The game, as the engine sees it.
class Application {
public:
    virtual ~Application() = default;

    /// Asked before the launch.
    virtual SurfaceAttributes surfaceAttributes() const = 0;
    /// Sets the game up and hands its first scene to the director. False ends the program.
    virtual bool onLaunch() = 0;
    /// The window was minimised. The frames go on.
    virtual void onEnterBackground() = 0;
    virtual void onEnterForeground() = 0;
};

}  // namespace engine
