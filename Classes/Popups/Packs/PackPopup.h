#pragma once

#include <string>

#include "Popups/StorePopup.h"

struct Pack;
struct PackShelf;

/// Offers the packs of one shelf. It starts a purchase and celebrates it; PurchaseLedger credits it.
class PackPopup : public StorePopup {
public:
    bool init();

protected:
    explicit PackPopup(const PackShelf& shelf) : shelf(shelf) {}

private:
    void createUI();
    engine::Node* createBuyButton(const Pack& pack, int tag);
    engine::Vec2 tilePlace(int index) const;

    void onBuyPressed(const Pack& pack);
    void inAppPurchased(const std::string& productId);
    void playPurchaseSound();

    const PackShelf& shelf;
};
