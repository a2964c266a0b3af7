/*
 * Maps shown levels to playing levels, and back, through a sorted table of lowest values.
 */
#include "carrom/bot/BotLevel.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::array<int, BotLevel::kHighest> kLowestShownLevels{1,  6,  11, 22, 29, 36, 43, 50,
                                                                 58, 65, 73, 81, 88, 95, 102};
}

// Shown level 12 has passed 1, 6 and 11, so it plays at 3; values below 1 also give 1.
int BotLevel::fromShownLevel(int botLevel) {
    const auto reached = std::ranges::upper_bound(kLowestShownLevels, botLevel) - kLowestShownLevels.begin();
    return std::max(static_cast<int>(reached), 1);
}

int BotLevel::lowestShownLevel(int level) {
    return kLowestShownLevels.at(level - 1);
}
