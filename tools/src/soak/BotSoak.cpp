// Whole matches against the computer opponent, played by touches.

#include "App/Config.h"
#include "App/Counters.h"
#include "App/GameData.h"
#include "App/Keys.h"
#include "App/StrikerCatalogue.h"
#include "Match/Board/BoardLayerWithBot.h"
#include "carrom/bot/BotLevel.h"
#include "carrom/log/MatchReplay.h"
#include "carrom/table/PlayOut.h"
#include "engine/core/Random.h"
#include "engine/scene/Director.h"
#include "tests/driver/BoardSetup.h"
#include "tests/driver/GameDriver.h"
#include "tests/driver/MatchSetup.h"
#include "tests/driver/ReplayTables.h"
#include "tests/driver/ScriptedPlayer.h"
#include "tests/driver/TestBackend.h"
#include "tools/src/soak/Referee.h"
#include "tools/src/soak/Soak.h"

using namespace engine;
using soak::require;

namespace {

using Phase = BoardLayer::Phase;

constexpr int kRooms = 7;
// Rooms 0 to 3 allow backshots, rooms 4 to 6 don't.
constexpr int kFirstRoomWithoutBackshots = 4;
constexpr ScriptedPlayer::Habits kHabits{.wildStroke = 0.4, .timeOut = 0.05, .item = 0.1};
// Against the clock a player who strikes wildly rarely clears the board in time.
constexpr ScriptedPlayer::Habits kTimedHabits{.wildStroke = 0.05, .item = 0.1};

// One case in this many is a game against the clock.
constexpr std::uint32_t kCasesPerTimedGame = 8;

// Asked of the lowest and the highest level separately, before their pots are compared.
constexpr double kTurnsToJudge = 150;
constexpr double kClearlyMore = 1.4;

// These two make the tally's keys, such as "turns3" and "pots3". Counting and reporting both go
// through them, so the keys can't drift apart.
std::string turnsAt(int level) {
    return format("turns%i", level);
}

std::string potsAt(int level) {
    return format("pots%i", level);
}

double potsPerTurn(const soak::Tally& tally, int level) {
    return tally.ratio(potsAt(level), turnsAt(level));
}

// Looks at the board in every frame.
class Umpire {
public:
    // Serves a single match, since it follows that match's turn numbers from the start. The tally
    // is borrowed and has to outlive it.
    Umpire(int level, soak::Tally& tally) : level(level), tally(tally) {}

    // Compares the board with the phase seen one frame earlier. That phase is stored last, because
    // the checks before it, and countTurn, need the old value to tell what just ended.
    void watch(const BoardLayer& board) {
        if (board.turnNumber() != turn) checkSetUp(board);
        // Only the frame that enters BetweenTurns counts, so a pause of many frames is still one
        // turn.
        if (board.phase() == Phase::BetweenTurns && phase != Phase::BetweenTurns) countTurn(board);
        require(board.phase() != Phase::Rolling || phase != Phase::BetweenTurns,
                "a stroke followed a time-out");
        require(board.phase() != Phase::Rolling || board.boardTable().striker().placingFactor == 0,
                "the striker was played while it passed through discs");
        // On the computer's turn the ghost may be visible or not; once the local player is on, it
        // has to be gone.
        require(!board.isLocalPlayerTurn() || !board.boardTable().ghostStriker().isVisible(),
                "the ghost striker outlived the computer's turn");
        phase = board.phase();
    }

private:
    void checkSetUp(const BoardLayer& board) {
        // The increment moves `turn` on as well as checking it, so the number has to rise by
        // exactly one: from 4 to 5 passes, from 4 to 6 fails. The new number must also appear
        // while the last frame was between turns. The starting values, -1 and BetweenTurns, let
        // turn 0 through.
        require(board.turnNumber() == ++turn && phase == Phase::BetweenTurns, "a turn ended twice");
        require(matchsetup::countDisks(board) == kDiskCount, "the board and the panels do not hold 19 discs");
        require(board.boardTable().striker().isVisible(), "the striker is hidden");

        const Player& one = board.turnOrder().playerOne;
        const Player& two = board.turnOrder().playerTwo;
        // Adds up whoever has covered the queen and a claim still pending with the current player.
        // The sum must be 1 when she is potted and 0 while she is on the board, so two claims at
        // once fail in either case.
        const int claims =
            one.queenCovered + two.queenCovered + board.turnOrder().currentPlayer().queenPending;
        require(claims == board.boardTable().disk(kQueenId).isPotted(),
                "the queen and the claims on her disagree");
    }

    void countTurn(const BoardLayer& board) {
        // `phase` still holds the phase that the turn ended from: Rolling after a stroke, Aiming
        // after a time-out. A time-out has no stroke to play out again.
        if (phase == Phase::Rolling) checkPlayOut(board);
        tally.add("turns");
        tally.add("fouls", board.turnOrder().currentPlayer().fouls.isFoul());
        if (phase == Phase::Aiming) tally.add(board.isLocalPlayerTurn() ? "playerTimeOuts" : "botTimeOuts");
        if (board.isLocalPlayerTurn()) return;
        // `level` is the computer's, so the local player's turns stay out of the figures per
        // level.
        tally.add(turnsAt(level));
        tally.add(potsAt(level), Rules::comboCount(board.turnOrder().currentPlayer()));
    }

    // Carrom alone, with nothing drawn, must end the stroke as the board did.
    static void checkPlayOut(const BoardLayer& board) {
        require(playOut(board.geometry(), board.lastStroke()) ==
                    TurnResult::of(board.boardTable().physics(), board.turnOrder().currentPlayer()),
                "carrom alone played the stroke out otherwise than the board");
    }

    int level;
    soak::Tally& tally;
    int turn = -1;
    Phase phase = Phase::BetweenTurns;
};

// As the backend replays a log before it pays the match or the time.
ReplayFinding replayed(const StrokeLog& log) {
    return replayMatch(log, replaytables::striker, replaytables::level);
}

StrokeLog strokesOf(const BoardLayer& board) {
    // Casting to a reference throws if the board is of another class, so games against the clock
    // have to run on a BoardLayerWithBot too.
    return dynamic_cast<const BoardLayerWithBot&>(board).strokes();
}

class BotSoak : public soak::Player {
public:
    // The seed settles everything about a case, so the same seed sets up the same one again. Seeds
    // that divide by 8 play against the clock. Among the others, with 15 levels, seed 17 gives
    // level 1 + 2 = 3 in room 3 with backshots, and seed 18 gives level 4 in room 4 without.
    void play(std::uint32_t seed, soak::Tally& tally) override {
        GameDriver game({.seed = seed, .record = false});
        config().backendBaseUrl = backend.url();
        counters::set(keys::kBullseye, 2);
        counters::set(keys::kPowder, 2);
        if (seed % kCasesPerTimedGame == 0) return playAgainstTheClock(game, seed, tally);

        const int level = 1 + static_cast<int>(seed % BotLevel::kHighest);
        const int room = static_cast<int>(seed % kRooms);
        matchsetup::openBotMatch(
            game, {.level = level, .roomId = room, .backshotsAllowed = room < kFirstRoomWithoutBackshots});

        Umpire umpire(level, tally);
        // Needs the board that openBotMatch has just put up, as it is built on that board's
        // physics world.
        Referee referee(BoardSetup(*ScriptedPlayer::board()).table().physics().world());
        StrokeLog log;
        // Declared after the umpire, the referee and the log, so it ends before they do; the
        // callback holds all three by reference.
        const Lifetime match;
        game.everyFrame(match, [&] {
            if (const BoardLayer* board = ScriptedPlayer::board()) {
                umpire.watch(*board);
                referee.watch(*board);
                // Copied in every frame because the board may be gone once the match is over. The
                // last copy is the log that gets replayed.
                log = strokesOf(*board);
            }
        });
        require(ScriptedPlayer(game, seed).playMatch(kHabits), "the match never ended");
        referee.checkTheEnd();

        const GameData& result = *GameData::getinstance();
        const ReplayFinding finding = replayed(log);
        require(finding.replays(), "the match's log does not replay: " + finding.fault);
        // The replay numbers the players: 1 is the local one, 2 the computer.
        require(finding.winner == (result.lastGameWinner == GameData::kLocalPlayerWon ? 1 : 2),
                "the match's log replays to another winner");
        // One match is played, so the scores must be 1 and 0 or 0 and 1. The next check ties the
        // recorded winner to the same side.
        require(result.playerScore + result.opponentScore == 1, "the match did not have exactly one winner");
        require((result.lastGameWinner == GameData::kLocalPlayerWon) == (result.playerScore == 1),
                "the winner and the score disagree");
        require(game.missingResources().empty(), "a resource is missing");
        tally.add("matches");
        // The score is 0 or 1 here, so adding it counts the matches that the computer won.
        tally.add("botWins", result.opponentScore);
    }

private:
    // Its best time is paid only for a log that replays to an empty board in no more time than the clock
    // showed. A board cleared by a stroke that was still rolling when the time ran out counts for nothing.
    static void playAgainstTheClock(GameDriver& game, std::uint32_t seed, soak::Tally& tally) {
        matchsetup::openTimedGame(game);
        StrokeLog log;
        const Lifetime playing;
        game.everyFrame(playing, [&] {
            if (const BoardLayer* board = ScriptedPlayer::board()) log = strokesOf(*board);
        });
        require(ScriptedPlayer(game, seed).playMatch(kTimedHabits), "the game against the clock never ended");
        tally.add("timedGames");
        // Zero means that no best time was recorded. Such a game counts as played but not as
        // cleared, and its log isn't replayed.
        const int shown = counters::get(keys::kBestTime);
        if (shown == 0) return;

        const ReplayFinding finding = replayed(log);
        require(finding.replays(), "the timed game's log does not replay: " + finding.fault);
        // With 90 on the clock, a replay of 88 or 90 seconds passes and one of 91 fails.
        require(finding.shortestSeconds <= shown,
                "the timed game's log replays to a longer time than its clock showed");
        tally.add("timedCleared");
    }

    // It only has to answer the probe after each turn.
    const TestBackend& backend = TestBackend::shared();
};

// Being a constant at namespace scope, it is constructed without a call from elsewhere in this
// file. The soak makes its player through makePlayer, and both report functions read the tally
// that the matches filled.
const soak::Registration bot({
    .name = "bot",
    .summary =
        "whole matches against the computer opponent, at each of its levels, and games against the clock",
    .defaultCount = 300,
    .makePlayer = [] { return std::make_unique<BotSoak>(); },
    .figures =
        [](const soak::Tally& tally) {
            // The text says "level 15" outright while the figure is taken at BotLevel::kHighest,
            // so the two have to be changed together.
            return format(
                "%.0f matches, %.0f won by the computer; %.0f turns, %.0f fouls, %.0f + %.0f time-outs; "
                "pots per turn %.2f at level 1, %.2f at level 15; %.0f games against the clock, %.0f cleared "
                "and replayed",
                tally["matches"], tally["botWins"], tally["turns"], tally["fouls"], tally["playerTimeOuts"],
                tally["botTimeOuts"], potsPerTurn(tally, 1), potsPerTurn(tally, BotLevel::kHighest),
                tally["timedGames"], tally["timedCleared"]);
        },
    .complaint =
        [](const soak::Tally& tally) {
            // Both ends of the range need 150 turns, so a short run can't raise this complaint by
            // chance.
            const bool enough =
                std::min(tally[turnsAt(1)], tally[turnsAt(BotLevel::kHighest)]) >= kTurnsToJudge;
            // If level 1 pots 0.5 discs per turn, the highest level has to reach 1.4 * 0.5 = 0.7.
            const bool better =
                potsPerTurn(tally, BotLevel::kHighest) >= kClearlyMore * potsPerTurn(tally, 1);
            return std::string(enough && !better ? "the highest level pots no more than the lowest" : "");
        },
});

}  // namespace
