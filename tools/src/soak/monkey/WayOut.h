#pragma once

#include "tools/src/soak/Dice.h"

class Driver;
class Monkey;

/// Searches, by taps on what looks like an exit, for a main menu that answers touches, and leaves the game
/// there. False when some minutes of that lead nowhere.
[[nodiscard]] bool findWayOut(Driver& game, Monkey& monkey, soak::Dice& dice);
