#pragma once

#include <string>

#include "engine/ui/Button.h"

/// The button of a consumable item, with the number that the player has left.
class ItemButton : public engine::Button {
public:
    enum class Stock {
        /// Each use comes off the player's counter.
        Owned,
        /// One that is never used up, on a button without a number.
        Tutorial,
    };

    /// `pictureStem` is the normal picture's name without ".png".
    ItemButton(const std::string& pictureStem, std::string_view counterKey, Stock stock);

    /// Lets the player press it, if it is still usable in this match.
    void offer(bool offered);
    /// Takes one from the stock. The button is then out of use until restock().
    void consume();
    void restock() { usable = count > 0; }

private:
    std::string pictureStem;
    std::string_view counterKey;
    Stock stock;
    int count;
    bool usable;
    engine::Label* countLabel;
};
