#pragma once

#include <string>
#include <string_view>
#include <vector>

/// One row of "CoinsStrikers.json" or "CashStriker.json".
struct StrikerRow {
    int strikerID = 0;
    std::string stikerName;
    /// The picture of the shop. The board's pictures are named after it.
    std::string strikerImage;
    int powerValue = 0;
    int timeValue = 0;
    int aimValue = 0;
    /// Coins for a standard striker, cash for a premium one.
    int strikerCost = 0;
    /// The lowest level at which it can be bought or selected.
    int unlockLevel = 0;
};

/// The strikers of the game, and which of them the player owns and uses. The tables are read once; what the
/// player has is always read from the settings store.
class StrikerCatalogue {
public:
    static constexpr int kDefaultStriker = 0;
    /// Never sold: the lucky wheel's prize.
    static constexpr int kMysteryStriker = 31;

    static const std::vector<StrikerRow>& standard();
    static const std::vector<StrikerRow>& premium();
    /// Ids also come from the backend and from opponents, so an unknown one gives the default striker.
    static const StrikerRow& find(int id);

    /// Oldest first. An id may occur twice.
    static std::vector<int> ownedIds();
    static bool owns(int id);
    /// Adds the striker to the player's, here and on the backend.
    static void unlock(int id);

    static int selectedId();
    static const StrikerRow& selected() { return find(selectedId()); }
    /// Here and on the backend.
    static void select(int id);
};
