#pragma once

#include <limits>
#include <string_view>
#include <vector>

#include "App/Keys.h"
#include "App/StrikerCatalogue.h"

/// What sets the two striker lists apart.
struct StrikerShelf {
    const char* title;
    const std::vector<StrikerRow>& (*strikerRows)();
    /// The balance that pays.
    std::string_view balanceKey;
    const char* rowPicture;
    const char* currencyIcon;
    /// Where the price starts, as a fraction of the row.
    float priceX;
    const char* refusalTitle;
    const char* refusalText;
    /// Strikers from this id on are shown, but not yet sold.
    int firstUnreleasedId = std::numeric_limits<int>::max();
};

inline constexpr StrikerShelf kStandardShelf{
    .title = "STANDARD",
    .strikerRows = &StrikerCatalogue::standard,
    .balanceKey = keys::kCoins,
    .rowPicture = "standard_row.png",
    .currencyIcon = "coin_buy_strore.png",
    .priceX = 0.725f,
    .refusalTitle = "Not Enough coins",
    .refusalText = "You do not have enough Coins",
    .firstUnreleasedId = 11,
};

inline constexpr StrikerShelf kPremiumShelf{
    .title = "PREMIUM",
    .strikerRows = &StrikerCatalogue::premium,
    .balanceKey = keys::kCash,
    .rowPicture = "premium_row.png",
    .currencyIcon = "cash_buy_store.png",
    .priceX = 0.75f,
    .refusalTitle = "Not Enough Cash",
    .refusalText = "You do not have enough Cash",
};
