#pragma once

#include <string>

#include "engine/core/Geometry.h"

enum class PrizeType { Coins = 1, BullsEye = 2, Cash = 3, MysteryStriker = 4, Powder = 5 };

/// One prize of the lucky wheel.
struct SpinWheelItem {
    /// A place on the wheel's picture, in fractions of its size, and a turn in degrees clockwise.
    struct Place {
        engine::Vec2 at;
        float rotation;
    };

    /// From 1 to 16: how many sectors clockwise from the top of the wheel it lies.
    int number;
    PrizeType type;
    /// -1 for the mystery striker.
    int amount;
    /// How many spins must have passed since it was last won before the backend draws it.
    int threshold;
    Place icon;
    Place label;

    const char* iconName() const;
    std::string labelText() const;
    /// What the winner is told.
    std::string message() const;
};
