#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "tests/driver/GameDriver.h"
#include "tests/driver/LivePlatform.h"
#include "tools/src/soak/Dice.h"
#include "tools/src/soak/Soak.h"

/// What the soaks that check the player's record have the game do, as a player would.
namespace soak::errands {

inline constexpr float kSpinSeconds = 16;

/// Every counter of the settings store.
using Record = std::map<std::string, int>;
Record stored();

/// Where an errand ends with the game killed: `after` seconds into its outcome, or none when it is negative.
/// Inside a frame, the kill comes in a frame after its work and before its save.
struct Cut {
    float after = -1;
    bool insideFrame = false;
    bool happens() const { return after >= 0; }
};

/// What an errand leaves behind.
struct Outcome {
    /// What the screen showed last. A kill inside a frame makes it differ from what the game held.
    Record shown;
    Record held;
    /// The counter of a pack that the platform granted, if any.
    std::optional<std::string> packKey;
};

/// Called once the outcome of an errand is sure to come and before it does: a stroke let go, a spin, a
/// purchase.
using BeforeOutcome = std::function<void()>;

/// A match against the computer in the cheapest room, won with its last stroke or left.
Outcome playMatch(GameDriver& game, Dice& dice, std::uint32_t seed, const Cut& cut,
                  const BeforeOutcome& beforeOutcome, Tally& tally);
/// A spin of the wheel, and the seconds of its turn, or six times `cut.after` of them.
Outcome spin(GameDriver& game, const Cut& cut, const BeforeOutcome& beforeOutcome, Tally& tally);
/// A pack of cash or of spins through the platform's billing, which grants it; a kill inside a frame comes in
/// the frame that credits it.
Outcome buy(GameDriver& game, LivePlatform& live, Dice& dice, const Cut& cut,
            const BeforeOutcome& beforeOutcome, Tally& tally);

/// Where the errand has not died inside a frame yet, and should, it does so now; `outcome` then holds both
/// what was shown and what the game held.
void finish(GameDriver& game, const Cut& cut, Outcome& outcome);

}  // namespace soak::errands
