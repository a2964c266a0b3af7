#pragma once

#include "engine/core/Ref.h"

namespace engine {
class Sprite;
class TouchListener;
}  // namespace engine

/// The busy indicator: dims the running scene, shows a spinner and swallows every touch. It belongs to the
/// scene on which it started, and goes with that scene, touch block and all; so a new screen starts it in
/// onEnter(), not in init().
class ActivityIndicatorLayer {
public:
    static ActivityIndicatorLayer* getInstance();

    /// Starts do not add up: one stop ends them all.
    void startActivity();
    void stopActivity();
    bool isShown() const;

private:
    engine::RefPtr<engine::Sprite> backgroundSprite;
    engine::RefPtr<engine::Sprite> spinnerSprite;
    engine::RefPtr<engine::TouchListener> touchListener;
};
