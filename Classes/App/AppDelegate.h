#pragma once

#include "engine/platform/Application.h"

/// Brings the game up, and ends a match that the player has stayed away from for too long.
class AppDelegate : public engine::Application {
public:
    engine::SurfaceAttributes surfaceAttributes() const override;
    bool onLaunch() override;
    void onEnterBackground() override;
    void onEnterForeground() override;
};
