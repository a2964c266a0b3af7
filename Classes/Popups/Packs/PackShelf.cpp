/*
 * Holds the store's goods as constant tables, one shelf for each kind, and links packs to product
 * ids. PackPopup reads a shelf for its layout, asks for a purchase by productId(), and uses
 * findPack() to tell whether a credited product belongs to it. Prefix and amount together form the
 * id, so changing either one changes which product is bought.
 */
#include "Popups/Packs/PackShelf.h"

#include "App/Keys.h"
#include "App/Notifications.h"

namespace {

// The prices are only text for the buttons, since a purchase passes on nothing but the product id.
constexpr Pack kCashPacks[] = {
    {10, "10", "$1.49", "ch1.png", "Handful of Cash"},   {25, "25", "$3.99", "ch2.png", "Wallet of Cash"},
    {55, "55", "$7.99", "ch3.png", "Stash of Cash"},     {125, "125", "$14.99", "ch4.png", "Sack of Cash"},
    {400, "400", "$39.99", "ch5.png", "Barrel of Cash"}, {800, "800", "$79.99", "ch6.png", "Vault of Cash"},
};

// The number goes into the product id and the text with commas onto the tile, so the two must be
// kept in step by hand.
constexpr Pack kCoinPacks[] = {
    {12500, "12,500", "$1.49", "co1.png", "Handful of Coins"},
    {32500, "32,500", "$3.99", "co2.png", "Wallet of Coins"},
    {140000, "140,000", "$7.99", "co3.png", "Stash of Coins"},
    {320000, "320,000", "$14.99", "co4.png", "Sack of Coins"},
    {500000, "500,000", "$39.99", "co5.png", "Barrel of Coins"},
    {1250000, "1,250,000", "$79.99", "co6.png", "Vault of Coins"},
};

// Item packs give no name, and createBuyButton() then leaves out the name label.
constexpr Pack kBullsEyePacks[] = {
    {5, "5", "$0.99", "icon_bullseye.png"},
    {10, "10", "$1.49", "icon_bullseye.png"},
};

constexpr Pack kPowderPacks[] = {
    {5, "5", "$0.99", "icon_powder.png"},
    {10, "10", "$1.49", "icon_powder.png"},
};

constexpr Pack kSpinPacks[] = {
    {5, "5", "$1.49", "icon_spin.png"},
    {10, "10", "$2.49", "icon_spin.png"},
};

constexpr PackTileStyle kItemTile{"spin_container.png", "btn_spin.png", 60, 0.7f};

}  // namespace

// A currency shelf names a reward picture for its celebration. It needs no count plate, because
// PackPopup shows the cash and coin balances instead.
constexpr PackShelf kCashShelf{
    .title = "CASH",
    .panel = "store_bg_streched.png",
    .productPrefix = "cash_",
    .notification = notif::kCashPurchased,
    .counterKey = keys::kCash,
    .purchaseEvent = "Cash Purchased",
    .tile = {"cash_button_bg.png", "btn_buy_store.png", 50, 0.65f},
    .packs = kCashPacks,
    .rewardPicture = "cash_large.png",
};

constexpr PackShelf kCoinsShelf{
    .title = "COINS",
    .panel = "store_bg_streched.png",
    .productPrefix = "coins_",
    .notification = notif::kCoinsPurchased,
    .counterKey = keys::kCoins,
    .purchaseEvent = "Coins Purchased",
    .tile = {"coins_bg_store.png", "btn_buy_store.png", 44, 0.65f},
    .packs = kCoinPacks,
    .rewardPicture = "coin_large.png",
};

// An item shelf names the plate behind its count, and has no reward picture because its
// celebration doesn't use one.
constexpr PackShelf kBullsEyeShelf{
    .title = "BULLSEYE",
    .panel = "spin_bg.png",
    .productPrefix = "be_",
    .notification = notif::kItemPurchased,
    .counterKey = keys::kBullseye,
    .purchaseEvent = "Bulls eye Purchased",
    .tile = kItemTile,
    .packs = kBullsEyePacks,
    .countPlate = "bullseye_count.png",
};

constexpr PackShelf kPowderShelf{
    .title = "POWDER",
    .panel = "spin_bg.png",
    .productPrefix = "pw_",
    .notification = notif::kItemPurchased,
    .counterKey = keys::kPowder,
    .purchaseEvent = "Powders Purchased",
    .tile = kItemTile,
    .packs = kPowderPacks,
    .countPlate = "powder_count.png",
    .countAt = {0.63f, 0.55f},
};

constexpr PackShelf kSpinsShelf{
    .title = "LUCKY WHEEL",
    .titleSize = 70,
    .panel = "spin_bg.png",
    .productPrefix = "lw_",
    .notification = notif::kItemPurchased,
    .counterKey = keys::kSpins,
    .purchaseEvent = "Spins Purchased",
    .tile = kItemTile,
    .packs = kSpinPacks,
    .countPlate = "spin_count.png",
};

std::string PackShelf::productId(const Pack& pack) const {
    // The 12,500 coin pack becomes "coins_12500".
    return std::string(productPrefix) + std::to_string(pack.amount);
}

const Pack* PackShelf::findPack(std::string_view id) const {
    for (const Pack& pack : packs) {
        // Compares whole ids, so "pw_10" is found on the powder shelf but not on the bullseye
        // shelf, though both sell a pack of 10. The pointer refers to the shelf's own entry, and
        // an unknown id gives null.
        if (productId(pack) == id) return &pack;
    }
    return nullptr;
}
