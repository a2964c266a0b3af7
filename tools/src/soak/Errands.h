#pragma once

#include <cstdint>

#include "tests/driver/GameDriver.h"
#include "tests/driver/TestBackend.h"
#include "tools/src/soak/Dice.h"
#include "tools/src/soak/Soak.h"

/// What the soaks that check the player's record have the game do, as a player would.
namespace soak::errands {

inline constexpr float kSpinSeconds = 16;

/// A match against the computer in the cheapest room, won with its last stroke or left; killed, when
/// `cutAfter` is not negative, that many seconds into it or into its results.
void playMatch(GameDriver& game, Dice& dice, std::uint32_t seed, float cutAfter, Tally& tally);
/// A spin of the wheel, and that many seconds of its turn.
void spin(GameDriver& game, float seconds, Tally& tally);
/// A pack of cash or of spins, with a receipt that `backend`'s billing sandbox signed.
void buy(GameDriver& game, Dice& dice, const TestBackend& backend, float cutAfter, Tally& tally);

}  // namespace soak::errands
