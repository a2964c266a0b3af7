#pragma once

#include <array>

namespace soak::online {

/// A room as the players are promised it. These are not read from the game, whose sums they check.
struct Terms {
    int roomId;
    int fee;
    int winningPoints;
    int losingPoints;
};

/// The last of these bars back shots.
inline constexpr std::array<Terms, 3> kRooms{{{0, 50, 80, 35}, {1, 200, 110, 45}, {4, 10000, 270, 105}}};

inline constexpr int kStartingCoins = 100000;
inline constexpr int kStartingStreak = 2;
inline constexpr int kStartingItems = 2;

}  // namespace soak::online
