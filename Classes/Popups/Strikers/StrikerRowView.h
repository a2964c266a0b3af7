#pragma once

#include <functional>

#include "engine/ui/Button.h"

struct StrikerRow;
struct StrikerShelf;

/// One striker in a list: its picture, name, price and stats, and a button for what can be done with it.
class StrikerRowView : public engine::ImageView {
public:
    /// What the button says.
    enum class Offer { ComingSoon, Locked, SpinWheel, Buy, Select, Using };

    StrikerRowView(const StrikerShelf& shelf, const StrikerRow& striker, int playerLevel,
                   std::function<void(StrikerRowView&)> onPressed);

    Offer offer() const;
    /// Brings the button up to date with what the player owns and uses.
    void refresh();

    engine::Button* button() const { return offerButton; }

    const StrikerRow& striker;

private:
    void addPrice(const StrikerShelf& shelf);
    void addStat(const char* caption, int value, float fractionX);
    void showButton(const char* picture, const char* title, bool usable);

    const bool released;
    const bool locked;
    engine::Button* offerButton = nullptr;
};
