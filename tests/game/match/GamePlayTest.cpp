/*
 * Plays matches and timed games through their different endings and checks what each leaves
 * behind: coins, win streak, best time and discs potted. Most values are read from the local
 * counters. Where an account is signed in, the record on the backend is compared too, after the
 * game has had time to pass its changes on. Endings come from the menu, from a posted
 * notification, from the clock or from replacing the scene.
 */
#include <cstdlib>
#include <functional>

#include "App/Notifications.h"
#include "App/RecordSync.h"
#include "App/UserData.h"
#include "Menus/MainMenuScene.h"
#include "engine/core/NotificationCenter.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "tests/driver/LivePlatform.h"
#include "tests/game/match/MatchTest.h"

using namespace engine;

namespace {

class GamePlayTest : public MatchTest {
protected:
    void leave() {
        ASSERT_TRUE(game.tapPicture("menu_button.png"));
        // The menu needs time to unfold, because it takes no touch while folded.
        game.run(0.5f);
        // The first tap only asks; the button in the dialog then leaves the match.
        ASSERT_TRUE(game.tapText("Leave") && game.tapPicture("btn_leave.png"));
    }
};

// A physics library that tells of its first space, or of its checks, does so once in a process: ctest runs
// each test in a process of its own, so this one sees the first match of its process.
TEST_F(GamePlayTest, AMatchStartsAndPlaysWithoutAWordOnTheTerminal) {
    if (std::getenv("BRIMSTALL_VERBOSE")) GTEST_SKIP() << "the log is printed";
    // The capture starts before the match is opened, so that messages from setting it up are
    // caught as well.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    openBotMatch();
    potSitter();
    awaitNextTurn();
    const std::string printed =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "");
}

TEST_F(GamePlayTest, TheFeeIsWaivedOnceAndNeverTakesTheCoinsBelowZero) {
    LivePlatform live(game);
    live.signIn({{keys::kCoins, 80}});
    settings().setBool(keys::kPlayTutorial, true);
    // The backend refuses a fee that the coins do not cover, and the match is not counted.
    for (const int coins : {80, 30, 30}) {
        matchsetup::openBotMatch(game, {.entryFee = 50});
        EXPECT_EQ(live.record()[keys::kCoins].number(), coins);
        // The local counter follows the backend a little later.
        game.step(2);
        EXPECT_EQ(counters::get(keys::kCoins), coins);
    }
    matchsetup::openTimedGame(game);
    // The waived and the paid match count. The refused one and the timed game do not.
    EXPECT_EQ(live.record()[keys::kGames].number(), 2);
}

TEST_F(GamePlayTest, LeavingAMatchEndsTheStreakButLeavingATimedGameDoesNot) {
    counters::set(keys::kWinStreak, 4);
    matchsetup::openTimedGame(game);
    game.tap(Vec2{200, 170});
    EXPECT_FALSE(game.shows("Keep Playing")) << "the folded menu takes no touch";
    leave();
    EXPECT_TRUE(game.find<MainMenuScene>());
    EXPECT_EQ(counters::get(keys::kWinStreak), 4);

    openBotMatch();
    // Leaving by the same way as before, but against an opponent, counts as a loss of the streak.
    leave();
    EXPECT_TRUE(game.find<MainMenuScene>());
    EXPECT_EQ(counters::get(keys::kWinStreak), 0);
}

TEST_F(GamePlayTest, ALongAbsenceEndsOnlyAMatchAgainstAnOpponent) {
    matchsetup::openTimedGame(game);
    // Posted directly, so that the test need not stay away for real.
    notifications().post(notif::kConnectionTimeUp);
    game.step();
    EXPECT_TRUE(ScriptedPlayer::canPlay());

    openBotMatch();
    notifications().post(notif::kConnectionTimeUp);
    game.step();
    EXPECT_TRUE(game.find<MainMenuScene>());
}

TEST_F(GamePlayTest, TheTimedGameCountsDownAndEndsAtOnceWhenTheTimeIsUp) {
    // Opened without the helper, because the countdown before the first stroke is part of the
    // test.
    game.open(GamePlay::createScene(GameType::Timed, 0));
    // The countdown is at its last word, the clock still shows its full three minutes and no
    // stroke is possible yet.
    game.run(5.3f);
    EXPECT_TRUE(game.shows("GO") && game.shows("03:00"));
    EXPECT_FALSE(ScriptedPlayer::canPlay());

    // The limit leaves room beyond the 180 seconds of the game.
    ASSERT_TRUE(game.runUntil([this] { return game.shows("00:01"); }, 200));
    // A single easy disc, struck in the last second, goes down only after the time is up.
    matchsetup::arrange(board(), {{kWhite, kSitter}});
    game.run(0.5f);
    potSitter();
    game.run(5);
    EXPECT_TRUE(game.shows("Time's up! Play again?"));
    // The cleared board came too late to count as a time.
    EXPECT_EQ(counters::get(keys::kBestTime), 0);
    EXPECT_TRUE(table().isAtRest()) << "the stroke rolls on to its end behind the dialog";

    ASSERT_TRUE(game.tapText("Play again"));
    // A new game starts with the full set of discs, not with what the last one left.
    EXPECT_EQ(std::ssize(table().pieces()), kDiskCount);
}

TEST_F(GamePlayTest, ClearingTheBoardKeepsTheBestTime) {
    // Potting the last disc adds about two seconds to the wait. 70 gives 72, the slower 80 leaves
    // it alone, and 5 brings it down to 7.
    for (const auto& [seconds, best] : {std::pair{70, 72}, {80, 72}, {5, 7}}) {
        matchsetup::openTimedGame(game);
        passTurn();
        game.run(static_cast<float>(seconds));
        matchsetup::arrange(board(), {{kWhite, kSitter}});
        potSitter();
        awaitPhase(Phase::Over);
        EXPECT_EQ(counters::get(keys::kBestTime), best);
    }
    EXPECT_TRUE(game.shows("Your time was 00:07 ! Play again?"));
}

// The profile shows the discs of every match, however it ended, also of one in which none went down.
TEST_F(GamePlayTest, DiscsPottedAddUpOnEveryWayOutOfAMatch) {
    LivePlatform live(game);
    live.signIn({{keys::kPotted, 50}});
    const struct {
        const char* what;
        bool pot;
        std::function<void()> leaveMatch;
    } cases[] = {
        {"left with none", false, [this] { leave(); }},
        {"left", true, [this] { leave(); }},
        {"away too long", true, [] { notifications().post(notif::kConnectionTimeUp); }},
        {"the scene replaced", true, [] { director().replaceScene(MainMenuScene::createScene()); }},
    };
    // A running total: a case that loses discs or adds them twice also upsets the cases after it.
    int potted = 50;
    for (const auto& [what, pot, leaveMatch] : cases) {
        SCOPED_TRACE(what);
        if (pot) {
            // The second white disc and the black one keep the match from ending with the pot, so
            // that leaving it is what ends it.
            openEndgame({{kWhite, kSitter}, {kWhite + 1, {900, 500}}, {kBlack, {900, 600}}});
            potSitter();
            awaitNextTurn();
        } else {
            openBotMatch();
        }
        // The break may have pocketed some too.
        const int inMatch = UserData::getInstance()->getCurrentUserDisksPottedInGame();
        EXPECT_EQ(inMatch > 0, pot);
        potted += inMatch;
        leaveMatch();
        game.step(2);
        ASSERT_TRUE(game.find<MainMenuScene>());
        EXPECT_EQ(counters::get(keys::kPotted), potted);
        // The record on the backend can be compared only after the sync has nothing left to send.
        ASSERT_TRUE(game.runUntil([] { return RecordSync::instance().isIdle(); }, 10));
        EXPECT_EQ(live.record()[keys::kPotted].number(), potted);
    }
}

}  // namespace
