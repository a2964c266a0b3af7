#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "App/Counters.h"
#include "App/GameData.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/RecordJournal.h"
#include "App/RecordRequest.h"
#include "App/RecordSync.h"
#include "App/SHUtils.h"
#include "App/SaveWarning.h"
#include "App/SessionManager.h"
#include "Match/Results/MatchStatistics.h"
#include "Match/WinningScene.h"
#include "Menus/MainMenuScene.h"
#include "Menus/MasterScene.h"
#include "Store/SpinWheel.h"
#include "engine/core/Strings.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Settings.h"
#include "tests/driver/LiveGameTest.h"
#include "tests/driver/RigVerdict.h"

using namespace engine;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

using Stock = std::map<std::string, int>;

/// A backend of its own, which the tests stop and start.
TestBackend& ownBackend() {
    static TestBackend backend;
    return backend;
}

class KeptProgressTest : public LiveGameTest {
protected:
    /// The cheapest room's.
    static constexpr int kFee = 50;

    KeptProgressTest() : LiveGameTest(ownBackend()) {}

    void signInWithCoins() {
        account = signIn({{keys::kCoins, 1000}, {keys::kSpins, 3}});
        settings().setBool(keys::kPlayTutorial, false);
    }

    void endMatch(bool won, GameType type = GameType::Online) {
        GameData& match = *GameData::getinstance();
        match.entryFee = kFee;
        match.playerSkillLevel = 1;
        match.opponentIsBot = true;
        match.winningPoints = 80;
        match.losingPoints = 35;
        match.lastGameWinner = won ? GameData::kLocalPlayerWon : GameData::kOpponentWon;
        // What is tried here is mostly the journal: an online result, which the backend pays by the referee's
        // verdict, where one against the computer needs its strokes.
        recordMatchEntry(match, 0, false, type);
        if (type == GameType::Online) match.verdict = rigVerdict(account.objectId, won);
        game.open(WinningScene::createScene());
    }

    /// A request that adds to a counter, as every match's end makes one.
    static void pot(int count) {
        const RecordRequest potting("pieces_potted", json::object({{"count", count}}));
        counters::add(keys::kPotted, count);
    }

    static Stock afterWin() {
        return {{keys::kCoins, 1000 + kFee},
                {keys::kWins, 1},
                {keys::kWinStreak, 3},
                {keys::kXp, 80},
                {keys::kTotalWinnings, 2 * kFee},
                {keys::kMonthWinnings, 2 * kFee}};
    }

    /// Through the splash, as a player starts the game. Answers the message that it showed.
    std::string launchToMenu(bool killed = false) {
        killed ? relaunchAfterKill() : relaunch();
        EXPECT_TRUE(game.runUntil([this] { return game.find<MainMenuScene>() != nullptr; }, 10));
        game.run(1);
        return game.dismissMessage();
    }

    void expectLocally(const Stock& stock) {
        for (const auto& [key, count] : stock) {
            EXPECT_EQ(counters::get(key), count) << key;
        }
    }

    void expectOnBackend(const Stock& stock) {
        const JsonView user = backend.user(account.objectId);
        for (const auto& [key, count] : stock) {
            EXPECT_EQ(user[key].number(), count) << key << " on the backend";
        }
    }

    /// Until the next launch.
    void whileDown(const std::function<void()>& play) {
        backend.stop();
        play();
        EXPECT_EQ(launchToMenu(), "Network error: Could not connect to internet");
        EXPECT_TRUE(SessionManager::getSharedInstance()->offlineMode);
        backend.start();
    }

    bool told(const char* text) {
        return game.runUntil([&] { return game.shows(text); }, 5);
    }

    TestBackend::Account account;
};

TEST_F(KeptProgressTest, AWinWhileTheBackendIsDownReachesItAtTheNextStart) {
    signInWithCoins();
    setRecord({{keys::kWinStreak, 2}});
    game.step(2);
    whileDown([this] {
        endMatch(true);
        game.run(2);
        EXPECT_TRUE(game.shows("You Win!"));
        EXPECT_TRUE(told(RecordSync::kWaitingText));
        expectLocally(afterWin());
    });
    expectLocally(afterWin());
    EXPECT_EQ(SHUtils::getCurrentUserObjID(), account.objectId) << "still signed in";

    EXPECT_EQ(launchToMenu(), "");
    EXPECT_FALSE(SessionManager::getSharedInstance()->offlineMode);
    EXPECT_TRUE(told(RecordSync::kArrivedText));
    expectLocally(afterWin());
    expectOnBackend(afterWin());
    EXPECT_TRUE(RecordSync::instance().isIdle());
}

TEST_F(KeptProgressTest, AWinThatTheBackendDoesNotCountIsUndoneAndThePlayerHearsWhy) {
    signInWithCoins();
    game.step(2);
    // Against the computer, with no strokes to replay.
    endMatch(true, GameType::Bot);
    EXPECT_TRUE(told("The server did not count your match: no strokes to replay."));
    ASSERT_TRUE(game.runUntil([] { return RecordSync::instance().isIdle(); }, 10));
    const Stock unpaid{{keys::kCoins, 1000 - kFee}, {keys::kWins, 0}, {keys::kXp, 0}};
    expectLocally(unpaid);
    expectOnBackend(unpaid);
}

TEST_F(KeptProgressTest, ALoginsOwnChangesAreNotAnnounced) {
    // A guest is renamed as it logs in.
    account = signIn({{keys::kNickName, "Guest"}});
    EXPECT_FALSE(told(RecordSync::kArrivedText));
    EXPECT_FALSE(told(RecordSync::kWaitingText));
}

TEST_F(KeptProgressTest, AMatchResultCountsOnceWheneverTheGameIsKilled) {
    const struct {
        const char* what;
        std::function<void()> beforeKill;
    } cases[] = {
        {"before the update went out", [] {}},
        {"after it arrived, before its answer was read", [] { http().finishTransfers(10s); }},
    };
    for (const auto& [what, beforeKill] : cases) {
        SCOPED_TRACE(what);
        signInWithCoins();
        setRecord({{keys::kWinStreak, 2}});
        game.step(2);
        endMatch(true);
        beforeKill();
        EXPECT_EQ(launchToMenu(true), "");
        expectLocally(afterWin());
        expectOnBackend(afterWin());

        // And a loss, which ends the streak.
        endMatch(false);
        beforeKill();
        EXPECT_EQ(launchToMenu(true), "");
        const Stock afterLoss{{keys::kWinStreak, 0},
                              {keys::kXp, 80 + 35},
                              {keys::kWins, 1},
                              {keys::kCoins, 1000 + kFee - kFee}};
        expectLocally(afterLoss);
        expectOnBackend(afterLoss);
    }
}

TEST_F(KeptProgressTest, AWheelsPrizeIsKeptWhenTheBackendIsDownOrTheTurnIsCutShort) {
    // The first spin of a player always wins 50 coins. The backend draws it, so the wheel waits for it.
    const Stock afterSpin{{keys::kSpins, 2}, {keys::kCoins, 1050}};
    signInWithCoins();
    whileDown([this] {
        game.open(SpinWheel::createScene());
        ASSERT_TRUE(game.tapText("SPIN"));
        EXPECT_TRUE(told(RecordSync::kWaitingText));
        game.run(16);
        EXPECT_FALSE(game.shows("You have won 50 Coins!"));
        expectLocally({{keys::kSpins, 2}, {keys::kCoins, 1000}});
    });
    launchToMenu();
    EXPECT_TRUE(game.runUntil([] { return RecordSync::instance().isIdle(); }, 10));
    expectLocally(afterSpin);
    expectOnBackend(afterSpin);

    signInWithCoins();
    game.open(SpinWheel::createScene());
    ASSERT_TRUE(game.tapText("SPIN"));
    game.run(3);
    EXPECT_EQ(launchToMenu(true), "");
    expectLocally(afterSpin);
    expectOnBackend(afterSpin);
}

TEST_F(KeptProgressTest, ChangesFromAnotherDeviceAddUp) {
    signInWithCoins();
    backend.stop();
    pot(4);
    {
        const RecordRequest use("item_used", json::object({{"item", "bullseye"}}));
        counters::add(keys::kBullseye, -1);
    }
    game.step(2);
    backend.start();
    // The same account on another machine, meanwhile.
    backend.asPlayer("POST", "/functions/record",
                     R"({"requests": [{"key": "other-1", "kind": "pieces_potted", "count": 3}]})",
                     account.sessionToken);

    EXPECT_TRUE(game.runUntil([] { return RecordSync::instance().isIdle(); }, 60));
    expectOnBackend({{keys::kPotted, 7}, {keys::kBullseye, 0}});
    expectLocally({{keys::kPotted, 7}, {keys::kBullseye, 0}});
}

TEST_F(KeptProgressTest, ARequestThatArrivedUnansweredCountsOnce) {
    signInWithCoins();
    backend.loseNextAnswer();
    pot(5);
    EXPECT_TRUE(game.runUntil([] { return RecordSync::instance().isIdle(); }, 60));
    pot(1);
    EXPECT_TRUE(game.runUntil([] { return RecordSync::instance().isIdle(); }, 10));
    expectOnBackend({{keys::kPotted, 6}});
    expectLocally({{keys::kPotted, 6}});

    // And when the game is killed before it hears of it, to start while the backend is down.
    backend.loseNextAnswer();
    pot(10);
    game.step();
    http().finishTransfers(10s);
    backend.stop();
    EXPECT_EQ(launchToMenu(true), "Network error: Could not connect to internet");
    backend.start();
    EXPECT_TRUE(game.runUntil([] { return RecordSync::instance().isIdle(); }, 60));
    expectOnBackend({{keys::kPotted, 16}});
    expectLocally({{keys::kPotted, 16}});
}

// The record that the next start fetches has the change already: it is not shown on top of it again while
// the journal waits for the answer.
TEST_F(KeptProgressTest, AChangeThatArrivedUnansweredIsShownOnceAtTheNextStart) {
    signInWithCoins();
    backend.loseNextAnswer();
    pot(10);
    game.step();
    http().finishTransfers(10s);
    expectOnBackend({{keys::kPotted, 10}});

    backend.loseNextAnswer();
    launchToMenu(true);
    expectLocally({{keys::kPotted, 10}});
    EXPECT_TRUE(game.runUntil([] { return RecordSync::instance().isIdle(); }, 60));
    expectLocally({{keys::kPotted, 10}});
    expectOnBackend({{keys::kPotted, 10}});
}

TEST_F(KeptProgressTest, AJournalOfManyLogsOfMatchesReachesTheBackendInCallsItTakes) {
    signInWithCoins();
    // A long match against the computer writes a log of about two kilobytes, which its result carries.
    constexpr int kResults = 40;
    const std::string log(2048, 's');
    whileDown([&] {
        for (int i = 0; i < kResults; ++i) {
            const RecordRequest potting("pieces_potted", json::object({{"count", 1}, {"strokes", log}}));
            counters::add(keys::kPotted, 1);
        }
    });
    EXPECT_TRUE(game.runUntil([] { return RecordSync::instance().isIdle(); }, 60));
    expectOnBackend({{keys::kPotted, kResults}});
}

// Its last good copy is older than what the backend has taken from this profile.
TEST_F(KeptProgressTest, ChangesAfterTheSettingsFellBackToAnOlderCopyArriveToo) {
    signInWithCoins();
    game.step(2);
    const std::string file = game.dataFolder() + "/settings.json";
    const std::string older = game.dataFolder() + "/older.json";
    fs::copy_file(file, older, fs::copy_options::overwrite_existing);
    for (int i = 0; i < 3; ++i) {
        pot(5);
        EXPECT_TRUE(game.runUntil([] { return RecordSync::instance().isIdle(); }, 10));
    }
    game.run(5);
    fs::rename(older, file + ".last");
    std::ofstream(file) << "{";
    backend.stop();
    EXPECT_EQ(launchToMenu(true),
              "Stored settings: Your stored settings were damaged. Their last good copy has been used.");
    game.dismissMessage();
    pot(1);
    game.step(2);
    backend.start();
    EXPECT_TRUE(game.runUntil([] { return RecordSync::instance().isIdle(); }, 60));
    expectOnBackend({{keys::kPotted, 16}});
}

// The player hears "saved" only of what is in the file, and the backend gets only that.
TEST_F(KeptProgressTest, ASaveThatFailsIsNeverCalledSaved) {
    signInWithCoins();
    setRecord({{keys::kWinStreak, 2}});
    ASSERT_TRUE(game.runUntil([] { return RecordSync::instance().isIdle(); }, 10));
    const std::string file = game.dataFolder() + "/settings.json";
    // Where each save writes first: a folder there fails it as a full disk would.
    fs::create_directory(file + ".new");
    endMatch(true);
    game.run(3);
    EXPECT_EQ(game.dismissMessage(), format("%s: %s", SaveWarning::kTitle, SaveWarning::kCannotSaveText));
    expectOnBackend({{keys::kCoins, 1000}, {keys::kWins, 0}});

    fs::remove(file + ".new");
    game.step(2);
    EXPECT_EQ(game.dismissMessage(), format("%s: %s", SaveWarning::kTitle, SaveWarning::kSavedAgainText));
    EXPECT_TRUE(game.runUntil([] { return RecordSync::instance().isIdle(); }, 10));
    expectOnBackend(afterWin());
    launchToMenu(true);
    expectLocally(afterWin());

    // A file that may not be read is never saved over: at launch the player hears that, and no more.
    fs::rename(file, file + ".aside");
    fs::create_directory(file);
    backend.stop();
    EXPECT_THAT(launchToMenu(true), testing::HasSubstr("Your stored settings cannot be read"));
    EXPECT_EQ(game.dismissMessage(), "Network error: Could not connect to internet");
    expectLocally(afterWin());
    endMatch(false);
    EXPECT_FALSE(told(RecordSync::kWaitingText));
    EXPECT_EQ(game.message(), "");

    // Once the folder has gone, its copy takes the file's place, with the session in it.
    fs::remove(file);
    backend.start();
    EXPECT_EQ(launchToMenu(true),
              "Stored settings: Your stored settings were damaged. Their last good copy has been used.");
    expectLocally(afterWin());
    EXPECT_EQ(SHUtils::getCurrentUserObjID(), account.objectId);
}

TEST_F(KeptProgressTest, OnlyASessionThatTheBackendRefusesLogsOut) {
    signInWithCoins();
    whileDown([] {});
    EXPECT_EQ(settings().getString(keys::kSessionToken), account.sessionToken);

    EXPECT_EQ(launchToMenu(), "");
    EXPECT_FALSE(SessionManager::getSharedInstance()->offlineMode);

    backend.asMaster("DELETE", "/sessions/" + backend
                                                  .find("_Session", format(R"({"sessionToken": "%s"})",
                                                                           account.sessionToken.c_str()))
                                                  .at(0)["objectId"]
                                                  .text());
    relaunch();
    EXPECT_TRUE(game.runUntil([this] { return game.find<MasterScene>() != nullptr; }, 10));
    EXPECT_FALSE(SHUtils::isCurrentUserLogedin());
}

// Written with the master key, which the schema's types still bind.
TEST_F(KeptProgressTest, ARecordThatTheGameCannotHoldChangesNoCounter) {
    for (const char* fields :
         {R"({"currentXP": 1e308})", R"({"num_of_wins": 2.5})", R"({"num_of_coins": -1e300})"}) {
        SCOPED_TRACE(fields);
        signInWithCoins();
        backend.asMaster("PUT", "/users/" + account.objectId, fields);
        EXPECT_EQ(launchToMenu(), "Network error: Could not connect to internet");
        expectLocally({{keys::kCoins, 1000}, {keys::kSpins, 3}, {keys::kXp, 0}, {keys::kWins, 0}});
        EXPECT_EQ(SHUtils::getCurrentUserObjID(), account.objectId);

        pot(1);
        EXPECT_TRUE(game.runUntil([] { return RecordSync::instance().isIdle(); }, 10));
        EXPECT_EQ(backend.user(account.objectId)[keys::kPotted].number(), 1);
    }
}

}  // namespace
