/*
 * Gives a wheel prize its icon, its label and its winning message. Icon and name come from
 * goodsOf(), while the mystery striker gets wording without a number.
 */
#include "Store/Wheel/SpinWheelItem.h"

#include "App/Keys.h"
#include "engine/core/Strings.h"

using namespace engine;

namespace {

struct Goods {
    const char* icon;
    const char* name;
    std::string_view key;
};

Goods goodsOf(PrizeType type) {
    switch (type) {
        case PrizeType::Coins: return {"icon_coin_spin.png", "Coins", keys::kCoins};
        case PrizeType::BullsEye: return {"icon_bullseye_spin.png", "Bullseye", keys::kBullseye};
        case PrizeType::Cash: return {"icon_cash_spin.png", "Cash", keys::kCash};
        case PrizeType::Powder: return {"icon_powder_spin.png", "Powder", keys::kPowder};
        // Leaves the switch for the return below, which also answers for a value outside the enum.
        case PrizeType::MysteryStriker: break;
    }
    return {"icon_masterstriker_spin.png", "Mystery striker", {}};
}

}  // namespace

const char* SpinWheelItem::iconName() const {
    return goodsOf(type).icon;
}

std::string SpinWheelItem::labelText() const {
    // The mystery striker's amount is -1, a marker that must not be printed; message() avoids it
    // in the same way.
    return type == PrizeType::MysteryStriker ? "?" : std::to_string(amount);
}

std::string SpinWheelItem::message() const {
    const char* name = goodsOf(type).name;
    if (type == PrizeType::MysteryStriker) return format("You won %s!", name);
    return format("You have won %i %s!", amount, name);
}
