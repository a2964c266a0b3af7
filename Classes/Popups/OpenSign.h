#pragma once

#include "engine/scene/Sprite.h"

class PopupFrame;

/// The blinking sign at the foot of the store's menus.
class OpenSign : public engine::Sprite {
public:
    static void addTo(PopupFrame& frame);

    OpenSign();

private:
    void animateImage();

    bool glowShown = false;
};
