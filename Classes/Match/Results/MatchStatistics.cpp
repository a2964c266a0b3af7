#include "Match/Results/MatchStatistics.h"

#include "App/Counters.h"
#include "App/GameData.h"
#include "App/GameType.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/OpenMatches.h"
#include "App/RecordRequest.h"
#include "Match/OpponentRecord.h"

namespace {

void updateWinstoDataBase(const GameData& match) {
    const std::int64_t prize = std::int64_t{2} * match.entryFee;
    counters::add(keys::kXp, match.winningPoints);
    counters::add(keys::kWins, 1);
    counters::add(keys::kCoins, prize);
    counters::add(keys::kTotalWinnings, prize);
    counters::add(keys::kMonthWinnings, prize);
    counters::add(keys::kWinStreak, 1);
}

void recordLoss(const GameData& match) {
    counters::add(keys::kXp, match.losingPoints);
    counters::set(keys::kWinStreak, 0);

    // Only our copy, for the profile in a rematch: the opponent's own device tells the backend.
    if (!match.opponentIsBot) opponent::addToCounter(keys::kWins, 1);
}

/// What proves the result to the backend: the referee's verdict, the replay of the computer's match, or
/// nothing at all.
const char* modeOf(GameType type) {
    switch (type) {
        case GameType::Online: return "online";
        case GameType::Tutorial: return "tutorial";
        case GameType::Bot:
        case GameType::Timed: break;
    }
    return "bot";
}

}  // namespace

void recordMatchEntry(GameData& match, int room, bool free) {
    const RecordRequest entry(
        "match_entered",
        json::object({{"room", room}, {"free", free ? 1 : 0}, {"mode", modeOf(storedGameType())}}));
    match.enteredMatch = entry.key();
    match.paidFee = free ? 0 : match.entryFee;
    counters::add(keys::kCoins, -match.paidFee);
    counters::add(keys::kGames, 1);
}

void recordMatchResult(const GameData& match) {
    const bool won = match.lastGameWinner == GameData::kLocalPlayerWon;
    engine::Dictionary* fields = json::object({{"entered", match.enteredMatch}, {"won", won ? 1 : 0}});
    if (match.verdict) refereeverdict::putInto(*fields, *match.verdict);
    const RecordRequest result("match_result", fields);
    if (won) {
        updateWinstoDataBase(match);
    } else {
        recordLoss(match);
    }
    openmatches::close(match.openMatch);
}

void recordMatchResult() {
    recordMatchResult(*GameData::getinstance());
    GameData::getinstance()->openMatch.clear();
    GameData::getinstance()->verdict.reset();
}
