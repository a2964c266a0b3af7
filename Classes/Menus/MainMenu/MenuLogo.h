#pragma once

#include "engine/scene/Sprite.h"

/// The title of the main menu. Its striker spins, its crown comes down, and it sparkles for a while.
class MenuLogo : public engine::Sprite {
public:
    MenuLogo();

private:
    void animateLogo();
};
