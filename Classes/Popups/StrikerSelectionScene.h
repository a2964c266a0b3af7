#pragma once

#include "Popups/StorePopup.h"

/// The striker menu, over the store front or a match: leads to the standard and the premium strikers.
class StrikerSelectionScene : public StorePopup {
public:
    bool init();

private:
    void createUI();
    void onStandardPressed();
    void onPremiumPressed();
};
