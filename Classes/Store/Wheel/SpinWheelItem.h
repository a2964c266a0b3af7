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
    /// How many spins must have passed since it was last won before it can be drawn.
    int threshold;
    Place icon;
    Place label;

    const char* iconName() const;
    std::string labelText() const;
    /// What the winner is told.
    std::string message() const;

    /// Gives the prize to the player, here and on the backend.
    void credit() const;

    /// The settings key of the spins since it was last won. The count stays on this device.
    std::string counterKey() const;
    double getCurrentSpinValue() const;
    void increaseSpinValue() const;
    void resetSpinValue() const;
};
