#pragma once

#include "Popups/Profile/ProfilePopup.h"

/// The player's own statistics and strikers, as they are when the popup opens.
class ProfileLayer : public ProfilePopup {
public:
    static ProfileLayer* create() { return engine::create<ProfileLayer>(); }
    bool init();

private:
    void createUI(const engine::Dictionary* user);
};
