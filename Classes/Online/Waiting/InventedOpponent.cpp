/*
 * Makes up a guest's record from the player's experience. The level is drawn first and the number
 * of games grows with it, then wins and potted pieces are drawn in proportion to the games, so the
 * figures agree with one another.
 */
#include "Online/Waiting/InventedOpponent.h"

#include <algorithm>
#include <iterator>

#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/LevelTable.h"
#include "engine/core/Random.h"

namespace {

/// A guest's name is "Guest_" and the start of its id.
constexpr const char* kGuestIds[] = {"ZnZ1skdo2R", "po34dfGrR3", "nsh3DElw3F", "034Dcks3DC",
                                     "kasd3dSrd8", "skd3cls2Ps", "p3osDskcS",  "ps32acsDk2",
                                     "pcn4Sic3",   "Los3kckdc",  "csm2Dksd4",  "02sCFcks3d"};
constexpr std::size_t kIdCharactersInName = 4;

// Gives 0 to limit - 1, and the limit must be above zero.
int randomBelow(int limit) {
    return static_cast<int>(engine::random32() % limit);
}

int levelNear(int level) {
    const int distance = randomBelow(3);
    // From level 10 this gives 8 to 12, and from level 1 the clamp lifts 0 and -1 back to 1.
    return std::clamp(randomBelow(2) == 1 ? level + distance : level - distance, 1, LevelTable::kMaxLevel);
}

}  // namespace

engine::Dictionary* inventOpponent(int playerXp) {
    const std::string id = kGuestIds[randomBelow(std::ssize(kGuestIds))];
    const int level = levelNear(LevelTable::levelFor(playerXp).number);
    const int games = (3 + randomBelow(6)) * level;
    const int fewestWins = games / 4;
    // For 50 games this draws from 12 to 44 wins. Even the smallest history, 3 games, leaves a
    // range of 2 to draw from.
    const int wins = fewestWins + randomBelow(games * 90 / 100 - fewestWins);
    const int potted = games * (5 + randomBelow(6));
    return json::object({{keys::kNickName, "Guest_" + id.substr(0, kIdCharactersInName)},
                         {keys::kObjectId, id},
                         {keys::kImageUrl, ""},
                         {keys::kXp, std::to_string(playerXp)},
                         {keys::kBotLevel, level},
                         {keys::kGames, games},
                         {keys::kWins, wins},
                         {keys::kPotted, potted},
                         {keys::kSelectedStriker, 0},
                         {keys::kBestTime, 0}});
}
