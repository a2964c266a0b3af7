#pragma once

#include "Popups/StorePopup.h"

/// The items menu: leads to the powder and the bullseye packs.
class ItemSelectionScene : public StorePopup {
public:
    bool init();

private:
    void createUI();
    void onPowderPressed();
    void onBullsEyePressed();
};
