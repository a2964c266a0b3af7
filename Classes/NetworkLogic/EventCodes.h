#pragma once

#include <cstdint>

/// What the two devices, and the referee that follows their room, tell each other. The values travel through
/// the relay; 12 and 13 are not used.
enum class EventCode : std::uint8_t {
    kStrikerGrabbed = 1,
    kStrikerMoved = 2,
    kStrikerPlaced = 3,
    kPowerBarGrabbed = 4,
    kPowerBarMoved = 5,
    kPowerBarReleased = 6,
    kAimChanged = 7,
    kTossValue = 8,
    kSwitchTurn = 9,
    kPlayerQuit = 10,
    kImpulseValue = 11,
    kBullsEyeUsed = 14,
    /// Between the waiting scenes.
    kOpponentId = 15,
    /// Between the results screens.
    kPlayAgain = 16,
    kPowderUsed = 17,
    kStrikerChanged = 18,
    kPlayerRejoined = 19,
    /// The referee's word on a turn, which both boards settle to. Only the relay writes these two.
    kRefereeReport = 20,
    /// How the match ended, signed by the referee.
    kVerdict = 21,
};

/// Written by the referee, never by a player.
constexpr bool isRefereeWord(EventCode code) {
    return code == EventCode::kRefereeReport || code == EventCode::kVerdict;
}

/// A received event's table holds its code as a byte under this key.
inline constexpr int kEventCodeKey = 98;
