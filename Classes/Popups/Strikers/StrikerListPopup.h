/*
 * Shares one list popup between two thin subclasses, which differ only in the StrikerShelf that
 * they pass up.
 */
#pragma once

#include <vector>

#include "Popups/Balances.h"
#include "Popups/StorePopup.h"
#include "Popups/Strikers/StrikerShelf.h"

class StrikerRowView;

/// A list of strikers to buy and to select.
class StrikerListPopup : public StorePopup {
public:
    bool init();

protected:
    explicit StrikerListPopup(const StrikerShelf& shelf) : shelf(shelf) {}

private:
    void createUI();
    StrikerRowView* createStrikerRow(const StrikerRow& striker, int playerLevel);
    void onBuyItemPressed(StrikerRowView& row);
    void buy(const StrikerRow& striker);
    void playPurchaseSound();

    // Kept by reference, so the shelf must outlive the popup. Both subclasses pass constants of
    // namespace scope, which do.
    const StrikerShelf& shelf;
    Balances balances;
    std::vector<StrikerRowView*> rows;
};

class StandardStrikersScene : public StrikerListPopup {
public:
    StandardStrikersScene() : StrikerListPopup(kStandardShelf) {}
};

class PremiumStrikersScene : public StrikerListPopup {
public:
    PremiumStrikersScene() : StrikerListPopup(kPremiumShelf) {}
};
