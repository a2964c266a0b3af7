#pragma once

#include "Popups/Settings/TextPopup.h"

/// How the game is played.
class RulesLayer : public TextPopup {
public:
    bool init();
};
