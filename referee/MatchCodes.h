#pragma once

#include <cstdint>

/// The numbers of the events that the game's boards raise, and of the keys in their tables, as the referee
/// reads them. They are the game's, which a test holds this copy to.
namespace matchcodes {

inline constexpr std::uint8_t kTossValue = 8;
inline constexpr std::uint8_t kSwitchTurn = 9;
inline constexpr std::uint8_t kPlayerQuit = 10;
inline constexpr std::uint8_t kImpulseValue = 11;
inline constexpr std::uint8_t kLastGameCode = 19;
/// The referee's own.
inline constexpr std::uint8_t kRefereeReport = 20;
inline constexpr std::uint8_t kVerdict = 21;

/// Where an event with a single value has it.
inline constexpr int kValueKey = 1;
/// In a kPlayerQuit: the sender does not concede, but takes the win.
inline constexpr int kClaimKey = 2;
/// What the game's boards stamp on every event.
inline constexpr int kMatchKey = 96;
inline constexpr int kTurnKey = 97;
/// In the referee's report: the player number of the mover.
inline constexpr int kMoverKey = 93;

}  // namespace matchcodes
