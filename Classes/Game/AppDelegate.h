#pragma once

#include "engine/runtime/Application.h"

/// Brings the game up, and ends a match that the player has stayed away from for too long.
class AppDelegate : public engine::Application {
public:
    engine::SurfaceAttributes surfaceAttributes() const override;
    bool onLaunch() override;
    void onEnterBackground() override;
    void onEnterForeground() override;

private:
    /// Tells the player, in the window, when the stored settings could not be read.
    static void reportStoredSettings();
};
