// The log that a match against the computer or the clock leaves, as the backend's replay program reads it.

#include <cstdio>
#include <fstream>

#include "App/RecordSync.h"
#include "App/StrikerCatalogue.h"
#include "Match/Board/BoardLayerWithBot.h"
#include "carrom/log/MatchReplay.h"
#include "engine/platform/Settings.h"
#include "tests/driver/LiveGameTest.h"
#include "tests/game/match/MatchTest.h"

using namespace engine;

namespace {

constexpr ScriptedPlayer::Habits kHabits{.wildStroke = 0.3, .timeOut = 0.05, .item = 0.1};

/// The strikers' values, as the backend hands them to the replay program.
std::string strikerTable() {
    std::string table;
    for (const auto* rows : {&StrikerCatalogue::standard(), &StrikerCatalogue::premium()}) {
        for (const StrikerRow& row : *rows) {
            table +=
                format("%s%i:%i:%i", table.empty() ? "" : ",", row.strikerID, row.powerValue, row.aimValue);
        }
    }
    return table;
}

/// What the replay program answers, on its one line.
std::string replayed(const std::string& log) {
    // One file to a test, since tests run side by side.
    const std::string input =
        testing::TempDir() + "/" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".strokes";
    std::ofstream(input) << log;
    const std::string command = "'" BRIMSTALL_REPLAY_PROGRAM "' --strikers " + strikerTable() + " < " + input;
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
        EXPECT_NE(replayed(harder.text()).find("the computer never pulls"), std::string::npos);
    }
    EXPECT_TRUE(anyWon) << "the player never won, so no log of a win was looked at";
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
    const ReplayFinding finding = replayMatch(log, [](int id) -> std::optional<StrikerStrength> {
        const StrikerRow& row = StrikerCatalogue::find(id);
        return StrikerStrength::of(row.powerValue, row.aimValue);
    });
    ASSERT_TRUE(finding.replays()) << finding.fault;
    EXPECT_LE(finding.shortestSeconds, shown);
    EXPECT_GT(finding.shortestSeconds, shown / 2) << "the bound says little";
    EXPECT_NE(replayed(log.text()).find(R"("replays":true)"), std::string::npos);
    keep("timed.strokes", log.text());

    // A stroke taken from the middle: the discs that it potted are left on the board.
    log.turns.erase(log.turns.begin() + static_cast<long>(log.turns.size() / 2));
    EXPECT_FALSE(replayMatch(log, [](int) { return StrikerStrength{}; }).replays());
}

class PaidStrokesTest : public LiveGameTest {};

// The whole way: the board's log goes with the result, and the backend replays it before it pays.
TEST_F(PaidStrokesTest, AMatchAgainstTheComputerIsPaidByTheBackendAsItsStrokesReplay) {
    signIn({{keys::kCoins, 5000}});
    settings().setBool(keys::kPlayTutorial, false);
    int wins = 0;
    for (std::uint32_t seed = 1; seed <= 4 && wins == 0; ++seed) {
        matchsetup::openBotMatch(game, {.level = static_cast<int>(1 + seed * 4 % 15), .roomId = 1});
        ASSERT_TRUE(ScriptedPlayer(game, seed).playMatch(kHabits));
        wins += GameData::getinstance()->lastGameWinner == GameData::kLocalPlayerWon;
        game.run(1);
    }
    ASSERT_TRUE(game.runUntil([] { return RecordSync::instance().isIdle(); }, 30));
    ASSERT_EQ(wins, 1) << "no match was won";
    const JsonView stored = record();
    EXPECT_EQ(stored[keys::kWins].number(), 1);
    EXPECT_EQ(stored[keys::kCoins].number(), counters::get(keys::kCoins));
    EXPECT_GT(stored[keys::kCoins].number(), 5000 - 4 * 200) << "a prize was paid";
}

}  // namespace
