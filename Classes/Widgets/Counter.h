#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

/// A plate that shows one of the player's stored counts. It reads the count when it is made, on refresh(),
/// and whenever a purchase has been credited, which can happen on any screen.
class Counter : public engine::Sprite {
public:
    /// `labelAt` is in fractions of the plate.
    static Counter* coins(engine::Vec2 labelAt = {0.5f, 0.5f});
    static Counter* cash();

    Counter(std::string_view picture, std::string_view key, engine::Vec2 labelAt, float fontSize);

    void refresh();
    /// While held, it shows what it showed, whatever changes: as the wheel keeps its prize until it stops.
    void hold(bool held) { this->held = held; }

    engine::Label* label() const { return valueLabel; }

private:
    std::string key;
    engine::Label* valueLabel = nullptr;
    bool held = false;
};
