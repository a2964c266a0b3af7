/*
 * Gives each store popup a class that only hands its shelf to PackPopup, so the popups differ in
 * their data while layout and purchase handling stay shared.
 */
#pragma once

#include "Popups/Packs/PackPopup.h"
#include "Popups/Packs/PackShelf.h"

class CashScene : public PackPopup {
public:
    CashScene() : PackPopup(kCashShelf) {}
};

class CoinsScene : public PackPopup {
public:
    CoinsScene() : PackPopup(kCoinsShelf) {}
};

class BuyBullsEyeScene : public PackPopup {
public:
    BuyBullsEyeScene() : PackPopup(kBullsEyeShelf) {}
};

class BuyPowderScene : public PackPopup {
public:
    BuyPowderScene() : PackPopup(kPowderShelf) {}
};

class BuySpinWheelScene : public PackPopup {
public:
    BuySpinWheelScene() : PackPopup(kSpinsShelf) {}
};
