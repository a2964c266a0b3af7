// The log that a match against the computer or the clock leaves, as the backend's replay program reads it.

#include <cstdio>
#include <fstream>
#include <set>

#include "App/BotSeed.h"
#include "App/Keys.h"
#include "App/RecordSync.h"
#include "App/StrikerCatalogue.h"
#include "Match/Board/BoardLayerWithBot.h"
#include "Match/Bot/Bot.h"
#include "Match/Hud/TimerSprite.h"
#include "Match/Stroke/PowerBar.h"
#include "carrom/log/MatchReplay.h"
#include "carrom/rules/TurnTimer.h"
#include "engine/core/NotificationCenter.h"
#include "engine/platform/Settings.h"
#include "tests/driver/BoardSetup.h"
#include "tests/driver/LiveGameTest.h"
#include "tests/driver/ReplayTables.h"
#include "tests/game/match/MatchTest.h"

using namespace engine;

namespace {

constexpr ScriptedPlayer::Habits kHabits{.wildStroke = 0.3, .timeOut = 0.05, .item = 0.1};
// Well into the computer's thinking, and a turn of the aim that it would not make.
constexpr int kForgedAfterFrames = 30;
constexpr float kForgedTurn = 0.3f;
constexpr std::string_view kNotTheComputers = "the computer would not have played so";

/// What the replay program answers, on its one line.
std::string replayed(const std::string& log) {
    // One file to a test, since tests run side by side.
    const std::string input =
        testing::TempDir() + "/" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".strokes";
    std::ofstream(input) << log;
    const std::string command = "'" BRIMSTALL_REPLAY_PROGRAM "' --strikers " +
                                replaytables::strikersArgument() + " --levels " +
                                replaytables::levelsArgument() + " < " + input;
    std::string answer;
    FILE* program = popen(command.c_str(), "r");
    for (char chunk[512]; std::fgets(chunk, sizeof chunk, program);) {
        answer += chunk;
    }
    EXPECT_EQ(pclose(program), 0) << command;
    return answer;
}

/// For the backend's tests, which pay for these logs: BRIMSTALL_WRITE_STROKES names the folder.
void keep(const std::string& name, const std::string& log) {
    if (const char* folder = std::getenv("BRIMSTALL_WRITE_STROKES"))
        std::ofstream(std::string(folder) + "/" + name) << log;
}

class StrokeLogTest : public MatchTest {
protected:
    /// The log as the board held it in its last frame.
    StrokeLog playToTheEnd(std::uint32_t seed, const ScriptedPlayer::Habits& habits = kHabits) {
        StrokeLog log;
        const Lifetime watching;
        game.everyFrame(watching, [&] {
            if (const auto* board = dynamic_cast<const BoardLayerWithBot*>(ScriptedPlayer::board())) {
                log = board->strokes();
                lastLayout = board->boardTable().layout();
            }
        });
        EXPECT_TRUE(ScriptedPlayer(game, seed).playMatch(habits));
        return log;
    }

    /// The discs on the board in the match's last frame.
    std::vector<PlacedDisk> lastLayout;
};

TEST_F(StrokeLogTest, AMatchAgainstTheComputerReplaysToTheResultThatTheBoardShowed) {
    bool anyWon = false;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        matchsetup::openBotMatch(game, {.level = static_cast<int>(1 + seed * 4 % 15), .roomId = 1});
        const StrokeLog log = playToTheEnd(seed);
        const bool won = GameData::getinstance()->lastGameWinner == GameData::kLocalPlayerWon;

        std::string fault;
        ASSERT_EQ(StrokeLog::read(log.text(), fault), log) << fault;
        const std::string answer = replayed(log.text());
        EXPECT_NE(answer.find(R"("replays":true)"), std::string::npos) << answer;
        EXPECT_NE(answer.find(format(R"("winner":%i)", won ? 1 : 2)), std::string::npos) << answer;
        if (won && !std::exchange(anyWon, true)) keep("bot-win.strokes", log.text());

        // One stroke of the computer's made stronger than it ever plays: the log replays no more.
        StrokeLog harder = log;
        for (StrokeLog::Turn& turn : harder.turns) {
            if (turn.side != 2 || !turn.played) continue;
            turn.reading = 0.05f;
            break;
        }
        EXPECT_NE(replayed(harder.text()).find(kNotTheComputers), std::string::npos);
    }
    EXPECT_TRUE(anyWon) << "the player never won, so no log of a win was looked at";
}

// A game that plays the computer's second turn for it, weakly or not at all, and then plays on honestly: its
// log is whole and its physics true, but the computer would not have played so.
TEST_F(StrokeLogTest, AComputerTurnThatItWouldNotHavePlayedDoesNotReplay) {
    enum class Forgery { AnotherAim, RunOut };
    for (const Forgery forgery : {Forgery::AnotherAim, Forgery::RunOut}) {
        SCOPED_TRACE(static_cast<int>(forgery));
        matchsetup::openBotMatch(game, {.level = 5, .roomId = 1});
        int computerTurns = 0;
        int lastTurn = -1;
        int framesIn = 0;
        bool forged = false;
        const Lifetime forging;
        game.everyFrame(forging, [&] {
            BoardLayer* board = ScriptedPlayer::board();
            if (forged || board == nullptr || board->phase() != Phase::Aiming || board->isLocalPlayerTurn())
                return;
            if (board->turnNumber() != std::exchange(lastTurn, board->turnNumber())) {
                ++computerTurns;
                framesIn = 0;
            }
            if (computerTurns < 2 || ++framesIn < kForgedAfterFrames) return;
            forged = true;
            if (forgery == Forgery::RunOut) return notifications().post(TimerSprite::kRightTimerEndNotif);
            for (const RefPtr<Node>& child : board->children()) {
                if (auto* bot = dynamic_cast<Bot*>(child.get())) bot->stop();
            }
            board->setAimAngle(Aim::upperAimStart + kForgedTurn);
            board->turnAim(0);
            board->strike(PowerBar::kNoPull / 2);
        });
        const StrokeLog log = playToTheEnd(2);
        ASSERT_TRUE(forged);
        const std::string answer = replayed(log.text());
        EXPECT_NE(answer.find(kNotTheComputers), std::string::npos) << answer;
    }
}

// With far less time than any striker gives, the computer's longer searches run out on the board, and the
// replay, given that time, finds the same turns run out; given the striker's own, it finds them false.
TEST_F(StrokeLogTest, TheComputersTurnsRunOutInTheReplayAsOnTheBoard) {
    constexpr int kShortTurn = 12;
    matchsetup::openBotMatch(game, {.level = 15, .roomId = 1});
    BoardSetup(board()).setOpponentTurnTime(kShortTurn);
    const int botStriker = replaytables::level(15)->strikerUsing;
    const StrokeLog log = playToTheEnd(4, {.wildStroke = 0.3});
    const long runOuts = std::ranges::count_if(
        log.turns, [](const StrokeLog::Turn& turn) { return turn.side == 2 && !turn.played; });
    ASSERT_GT(runOuts, 0) << "no search of the computer's outlasted its time";

    const auto shortened = [&](int id) {
        std::optional<StrikerStrength> strength = replaytables::striker(id);
        if (id == botStriker)
            strength->timeValue = kShortTurn - TurnTimer::kBaseSeconds - TurnTimer::kBotExtraSeconds;
        return strength;
    };
    const ReplayFinding finding = replayMatch(log, shortened, replaytables::level);
    EXPECT_TRUE(finding.replays()) << finding.fault;
    EXPECT_EQ(finding.winner, GameData::getinstance()->lastGameWinner == GameData::kLocalPlayerWon ? 1 : 2);
    EXPECT_NE(replayMatch(log, replaytables::striker, replaytables::level).fault.find(kNotTheComputers),
              std::string::npos);
}

// Between two strokes the pieces lie where the physics left them, so no line of a log may move one.
TEST_F(StrokeLogTest, ADiscMovedWhileThePiecesRestIsNotPaid) {
    matchsetup::openBotMatch(game, {.level = 5, .roomId = 1});
    const std::string honest = playToTheEnd(2).text();
    ASSERT_NE(replayed(honest).find(R"("replays":true)"), std::string::npos);

    // A disc on the board at the end lay there while the last turn was judged: 5 units aside, before that.
    const auto lying =
        std::ranges::find_if(lastLayout, [](const PlacedDisk& disk) { return disk.id != kQueenId; });
    ASSERT_NE(lying, lastLayout.end());
    const std::string nudged =
        honest + format("j %i %.3f %.3f\n", lying->id, lying->position.x + 5, lying->position.y);
    const std::string answer = replayed(nudged);
    EXPECT_EQ(answer.find(R"("replays":true)"), std::string::npos) << answer;
}

// A finger may put the striker down a little off its baseline.
TEST_F(StrokeLogTest, AStrikerPutDownBesideTheBaselineReplays) {
    openBotMatch(Seat::Lower, {.level = 3, .roomId = 1});
    const float baselineY = table().geometry().baselineY(Seat::Lower);
    const float band = table().geometry().board.width / 53;
    game.drag(onScreen(table().striker().position()), onScreen({430, baselineY - band - 5}), 3);
    ASSERT_TRUE(game.runUntil([] { return table().striker().placingFactor == 0; }));
    ASSERT_FLOAT_EQ(table().striker().y(), baselineY - band);
    ASSERT_TRUE(player.pull(0.6f));

    const StrokeLog log = playToTheEnd(4);
    ASSERT_NEAR(log.turns.front().strikerPosition.y, baselineY - band, 0.001);
    const std::string answer = replayed(log.text());
    EXPECT_NE(answer.find(R"("replays":true)"), std::string::npos) << answer;
}

TEST_F(StrokeLogTest, TheGameAgainstTheClockReplaysInNoMoreTimeThanItsClockShowed) {
    matchsetup::openTimedGame(game);
    StrokeLog log = playToTheEnd(3, {});
    ASSERT_TRUE(board().pieces().empty()) << "the clock ran out first";
    const int shown = counters::get(keys::kBestTime);
    const ReplayFinding finding = replayMatch(log, replaytables::striker, replaytables::level);
    ASSERT_TRUE(finding.replays()) << finding.fault;
    EXPECT_LE(finding.shortestSeconds, shown);
    EXPECT_GT(finding.shortestSeconds, shown / 2) << "the bound says little";
    EXPECT_NE(replayed(log.text()).find(R"("replays":true)"), std::string::npos);
    keep("timed.strokes", log.text());

    // A stroke taken from the middle: the discs that it potted are left on the board.
    log.turns.erase(log.turns.begin() + static_cast<long>(log.turns.size() / 2));
    EXPECT_FALSE(replayMatch(log, replaytables::striker, replaytables::level).replays());
}

class PaidStrokesTest : public LiveGameTest {
protected:
    /// The seed that the board plays from.
    std::uint32_t openBotMatch(int level) {
        BoardLayer& board = matchsetup::openBotMatch(game, {.level = level, .roomId = 1});
        return dynamic_cast<const BoardLayerWithBot&>(board).strokes().seed;
    }
};

// The whole way: the board's log goes with the result, and the backend replays it before it pays. The match
// is played from the seed that the backend gave with the record, against the computer of the player's level.
TEST_F(PaidStrokesTest, AMatchAgainstTheComputerIsPaidByTheBackendAsItsStrokesReplay) {
    signIn({{keys::kCoins, 5000}});
    settings().setBool(keys::kPlayTutorial, false);
    int wins = 0;
    int matches = 0;
    std::set<std::uint32_t> seeds;
    for (std::uint32_t seed = 1; seed <= 6 && wins == 0; ++seed, ++matches) {
        const std::optional<std::uint32_t> given = botseed::next();
        ASSERT_TRUE(given) << "the backend gives a seed with the record";
        EXPECT_EQ(openBotMatch(1), *given);
        seeds.insert(*given);
        ASSERT_TRUE(ScriptedPlayer(game, seed).playMatch(kHabits));
        wins += GameData::getinstance()->lastGameWinner == GameData::kLocalPlayerWon;
        game.run(1);
        ASSERT_TRUE(game.runUntil([] { return RecordSync::instance().isIdle(); }, 30));
    }
    ASSERT_EQ(wins, 1) << "no match was won";
    EXPECT_EQ(seeds.size(), static_cast<std::size_t>(matches)) << "each match has a seed of its own";
    const JsonView stored = record();
    EXPECT_EQ(stored[keys::kWins].number(), 1);
    EXPECT_EQ(stored[keys::kCoins].number(), counters::get(keys::kCoins));
    EXPECT_GT(stored[keys::kCoins].number(), 5000 - 6 * 200) << "a prize was paid";
}

// Against the clock the best time is paid as its strokes replay, with the items that were spent in that game.
TEST_F(PaidStrokesTest, ABestTimeAgainstTheClockIsPaidWithTheItemsSpentInItsGame) {
    signIn({{keys::kPowder, 5}, {keys::kBullseye, 5}});
    for (std::uint32_t seed = 3; counters::get(keys::kBestTime) == 0; ++seed) {
        ASSERT_LT(seed, 8u) << "the clock always ran out";
        matchsetup::openTimedGame(game);
        ASSERT_TRUE(ScriptedPlayer(game, seed).playMatch({.item = 0.2}));
        game.run(1);
    }
    EXPECT_LT(counters::get(keys::kPowder) + counters::get(keys::kBullseye), 10) << "no item was used";
    ASSERT_TRUE(game.runUntil([] { return RecordSync::instance().isIdle(); }, 30));
    const JsonView stored = record();
    EXPECT_EQ(stored[keys::kBestTime].number(), counters::get(keys::kBestTime));
    EXPECT_EQ(stored[keys::kPowder].number(), counters::get(keys::kPowder));
}

// A game that chose its own seed chose who breaks and every choice of the computer's: it is not paid.
TEST_F(PaidStrokesTest, AMatchPlayedFromASeedThatTheGameChosePaysNothing) {
    signIn({{keys::kCoins, 5000}});
    settings().setBool(keys::kPlayTutorial, false);
    settings().setString(keys::kBotSeed, "");
    openBotMatch(1);
    ASSERT_TRUE(ScriptedPlayer(game, 1).playMatch(kHabits));
    game.run(1);
    ASSERT_TRUE(game.runUntil([] { return RecordSync::instance().isIdle(); }, 30));
    EXPECT_TRUE(game.runUntil(
        [&] { return game.shows("The server did not count your match: the strokes are of another match."); },
        5));
    EXPECT_EQ(record()[keys::kWins].number(), 0);
    EXPECT_TRUE(botseed::next()) << "the next match has its seed";
}

}  // namespace
