/*
 * Offers the game's striker catalogue and bot levels both as lookups by number and as
 * comma-separated text. Both forms read the same source, so a replay in this process and one in
 * another program get equal values.
 */
#include "tests/driver/ReplayTables.h"

#include "App/StrikerCatalogue.h"
#include "Match/Bot/Bot.h"
#include "engine/core/Strings.h"

using namespace engine;

namespace replaytables {

std::optional<StrikerStrength> striker(int id) {
    const StrikerRow& row = StrikerCatalogue::find(id);
    return StrikerStrength::of(row.powerValue, row.aimValue, row.timeValue);
}

std::optional<BotLevel> level(int level) {
    // A number outside the table gives nothing, and Bot::levelOf() is not asked.
    if (level < 1 || level > BotLevel::kHighest) return std::nullopt;
    return Bot::levelOf(level);
}

std::string strikersArgument() {
    std::string table;
    for (const auto* rows : {&StrikerCatalogue::standard(), &StrikerCatalogue::premium()}) {
        for (const StrikerRow& row : *rows) {
            // Striker 3 with the values 5, 6 and 7 becomes "3:5:6:7".
            table += format("%s%i:%i:%i:%i", table.empty() ? "" : ",", row.strikerID, row.powerValue,
                            row.aimValue, row.timeValue);
        }
    }
    return table;
}

std::string levelsArgument() {
    std::string table;
    for (int number = 1; number <= BotLevel::kHighest; ++number) {
        const BotLevel row = Bot::levelOf(number);
        // A row does not carry its level: its place in the list, counted from 1, is the level.
        table += format("%s%i:%i", table.empty() ? "" : ",", row.perfectShots, row.strikerUsing);
    }
    return table;
}

}  // namespace replaytables
