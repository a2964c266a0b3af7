#pragma once

#include "Popups/Settings/TextPopup.h"

/// What the game is made with.
class CreditsLayer : public TextPopup {
public:
    bool init();
};
