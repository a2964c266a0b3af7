#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Geometry.h"

/// Something that real money buys. The price is only a text: the billing platform sets the real one.
struct Pack {
    int amount;
    const char* amountText;
    const char* priceText;
    const char* picture;
    /// Only packs of cash and coins have one.
    const char* name = nullptr;
};

/// How a shelf draws its packs.
struct PackTileStyle {
    const char* background;
    const char* buyButton;
    float amountFontSize;
    /// As a fraction of the tile.
    float amountY;
};

/// One kind of goods: its packs, the count that they raise, and the look of its popup.
struct PackShelf {
    const char* title;
    float titleSize = 80;
    const char* panel;
    std::string_view productPrefix;
    /// The one of the three purchase notifications on which this shelf's packs are credited.
    std::string_view notification;
    std::string_view counterKey;
    /// Follows the amount in the analytics event.
    const char* purchaseEvent;
    PackTileStyle tile;
    std::span<const Pack> packs;

    /// Cash and coins: the picture that grows after a purchase.
    const char* rewardPicture = nullptr;
    /// Items: the plate that shows how many the player has, and the number's place on it.
    const char* countPlate = nullptr;
    engine::Vec2 countAt{0.6f, 0.5f};

    bool sellsCurrency() const { return rewardPicture != nullptr; }
    std::string productId(const Pack& pack) const;
    /// Null when this shelf does not sell the product.
    const Pack* findPack(std::string_view id) const;
};

extern const PackShelf kCashShelf;
extern const PackShelf kCoinsShelf;
extern const PackShelf kBullsEyeShelf;
extern const PackShelf kPowderShelf;
extern const PackShelf kSpinsShelf;

inline constexpr std::array kPackShelves{&kCashShelf, &kCoinsShelf, &kBullsEyeShelf, &kPowderShelf,
                                         &kSpinsShelf};
