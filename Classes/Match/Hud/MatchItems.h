#pragma once

#include "Match/Hud/ItemButton.h"

class Table;
struct StripLayout;

/// The local player's bullseye, which serves once a match, and powder, which lasts two turns.
class MatchItems {
public:
    /// The buttons go to the left of the board, where `strips` puts them.
    MatchItems(engine::Node& layer, Table& table, ItemButton::Stock stock);
    void place(const StripLayout& strips);

    const ItemButton& bullseyeButton() const { return *bullseye; }
    ItemButton& bullseyeButton() { return *bullseye; }
    const ItemButton& powderButton() const { return *powder; }
    ItemButton& powderButton() { return *powder; }

    /// Whether the buttons can be pressed now.
    void offer(bool offered);

    void usePowder();
    bool powderActive() const { return powderTurnsLeft > 0; }
    /// One of the player's turns is over.
    void wearPowder();

    void playBullsEyePurchasedAnimation();
    void playPowderPurchasedAnimation();

private:
    engine::Node& layer;
    Table& table;
    ItemButton* bullseye;
    ItemButton* powder;
    int powderTurnsLeft = 0;
};
