#pragma once

#include "engine/scene/Sprite.h"

/// The lever at the right edge of the screen. Its handle rests at the top, and is pulled down for power.
class PowerBar : public engine::Sprite {
public:
    static constexpr float kNoPull = 1;

    PowerBar();

    /// From kNoPull down towards 0, which would be full power.
    float reading() const { return overlay->scaleY(); }

    /// Follows a finger at a point in the bar's own space.
    void updatePowerBaronTouchMoved(engine::Vec2 point);
    /// Pulls the handle without a finger.
    void pullTo(float reading, float seconds);
    /// Lets the handle spring back to the top.
    void reset();

    float powerTop() const { return innerBar->height() + handle->height() / 2; }
    float powerBottom() const { return handle->height() / 2; }

private:
    void initOptions();

    engine::Sprite* innerBar;
    engine::Sprite* overlay;
    engine::Sprite* handle;
};
