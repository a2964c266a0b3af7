/*
 * Applies a match to the player's counters in two steps, on entry and at its end. Entry takes the
 * fee and leaves the backend's key in GameData; the result names that key, so it has to come after
 * the entry. One test of the winner sets both the request's flag and the choice of counters, so
 * the two agree.
 */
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
    // Widened before the product, so that doubling the fee cannot overflow an int. With a fee of
    // 500 that was paid on entry, a win gives 1000, which leaves the player 500 up.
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
    // A loss still earns experience, but ends the streak whatever its length.
    counters::set(keys::kWinStreak, 0);

    // Only our copy, for the profile in a rematch: the opponent's own device tells the backend.
    if (!match.opponentIsBot) opponent::addToCounter(keys::kWins, 1);
}

}  // namespace

void recordMatchEntry(GameData& match, int room, bool free, GameType type) {
    // What proves the result: the referee's verdict online, the replayed strokes against the computer.
    const char* mode = type == GameType::Online ? "online" : type == GameType::Bot ? "bot" : "tutorial";
    const RecordRequest entry("match_entered",
                              json::object({{"room", room}, {"free", free ? 1 : 0}, {"mode", mode}}));
    match.enteredMatch = entry.key();
    match.paidFee = free ? 0 : match.entryFee;
    counters::add(keys::kCoins, -match.paidFee);
    counters::add(keys::kGames, 1);
}

void recordMatchResult(const GameData& match) {
    const bool won = match.lastGameWinner == GameData::kLocalPlayerWon;
    engine::Dictionary* parameters = json::object({{"entered", match.enteredMatch}, {"won", won ? 1 : 0}});
    // Against the computer the backend replays the match before it pays.
    if (!match.strokes.empty()) {
        parameters->set("seed", json::Value(static_cast<int>(match.strokesSeed)).object);
        parameters->setText("strokes", match.strokes);
    }
    if (match.verdict) refereeverdict::putInto(*parameters, *match.verdict);
    const RecordRequest result("match_result", parameters);
    if (won) {
        updateWinstoDataBase(match);
    } else {
        recordLoss(match);
    }
    openmatches::close(match.openMatch);
}

void recordMatchResult() {
    GameData& match = *GameData::getinstance();
    recordMatchResult(match);
    // What belonged to this match is dropped once it has been recorded, so that the next result
    // cannot carry its strokes or verdict.
    match.openMatch.clear();
    match.strokes.clear();
    match.verdict.reset();
}
