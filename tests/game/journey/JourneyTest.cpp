// One new player's first sitting, by touches alone, against the real backend, Java side and relay.

#include "App/GameType.h"
#include "App/SHUtils.h"
#include "Match/Tutorial/BoardLayerTutorial.h"
#include "Match/WinningScene.h"
#include "Menus/LeaderBoard/LeaderBoardScene.h"
#include "Menus/SplashScene.h"
#include "Online/PlayerSelectionScene.h"
#include "engine/core/Strings.h"
#include "tests/driver/ScriptedPlayer.h"
#include "tests/driver/TestRelay.h"
#include "tests/game/menus/MenuTest.h"

using namespace engine;

namespace {

// Carries one expected account through the whole journey. A step acts by touches, changes
// `account` by what it should earn or cost, and then compares it with the game, directly or on the
// way back to the menu. The steps build on the screen and the account left by the ones before, so
// their order matters.
class Journey : public MenuTest {
protected:
    using enum BoardLayerTutorial::Step;

    /// The settings store and the backend both hold what the player should have by now.
    void expectAccount() {
        // Only keys present in `account` are compared, so a counter is first checked once some
        // step has added it.
        const JsonView user = record();
        for (const auto& [key, count] : account) {
            EXPECT_EQ(settings().getInt(key), count) << key;
            EXPECT_EQ(user[key].number(), count) << key << " on the backend";
        }
    }

    void arriveAtMenu() {
        ASSERT_TRUE(reaches<MainMenuScene>());
        // The menu's entrance has to be over before its counters are read.
        game.run(kMenuEntrance);
        EXPECT_TRUE(game.shows(std::to_string(account[keys::kCoins])));
        EXPECT_TRUE(game.shows(std::to_string(account[keys::kCash])));
        expectAccount();
    }

    void backToMenu() {
        ASSERT_TRUE(game.tapPicture("btn_back.png"));
        arriveAtMenu();
    }

    bool reachesStep(int step) {
        // The layer is looked up anew for each check and used at once, so the tutorial must stay
        // on screen while this waits.
        return game.runUntil([&] { return game.find<BoardLayerTutorial>()->step() == step; });
    }

    void logInAsGuest() {
        ASSERT_TRUE(reaches<MasterScene>());
        ASSERT_TRUE(game.tapPicture("btn_login_guest.png"));
        arriveAtMenu();
    }

    void launchForTheFirstTime() {
        game.step();
        ASSERT_TRUE(game.find<SplashScene>());
        logInAsGuest();
        // Kept to recognise the player on the leaderboard, after logging in again and after the
        // restart.
        guestId = SHUtils::getCurrentUserObjID();
        EXPECT_TRUE(game.shows("Guest_" + guestId.substr(0, 4)));
    }

    void takeTheTutorial() {
        ASSERT_TRUE(game.tapPicture("btn_brimstall.png") && game.find<BoardLayerTutorial>());
        // The chain stops at the first action that fails, so later ones never act on a board in
        // the wrong state.
        ASSERT_TRUE(player.placeStriker(500) && player.aimAlong(1.5) && player.pull(1));
        ASSERT_TRUE(reachesStep(kBullseye) && player.useBullseye());
        ASSERT_TRUE(reachesStep(kPowder) && player.usePowder());
        ASSERT_TRUE(reachesStep(kShop) && game.tapPicture("Striker_button.png"));
        ASSERT_TRUE(game.tapPicture("btn_back.png"));
        ASSERT_TRUE(game.runUntil([this] { return game.shows("Your tutorial is complete"); }, 5));
        // The account is expected unchanged: the bullseye and the powder used in the tutorial must
        // not come out of the player's own stock.
        expectAccount();
    }

    // Nobody else is on the relay, so the computer steps in. The first match costs no fee.
    void playTheFirstMatch() {
        ASSERT_TRUE(game.tapText("Start a real game!") && game.find<PlayerSelectionScene>());
        ASSERT_TRUE(game.runUntil(ScriptedPlayer::board, 30));
        EXPECT_EQ(storedGameType(), GameType::Bot);
        EXPECT_FALSE(settings().getBool(keys::kPlayTutorial));
        // A game counts as soon as its board appears, before anyone has won. The coins still have
        // to be 200 here.
        account[keys::kGames] = 1;
        expectAccount();

        ASSERT_TRUE(player.playMatch({}));
        ASSERT_TRUE(reaches<WinningScene>());
    }

    // Any change to the physics makes it another match, so either result will do.
    void seeTheResult() {
        game.run(2);
        const bool won = game.shows("You Win!");
        // Exactly one of the two texts may show; both or neither fails.
        ASSERT_NE(won, game.shows("You Lose"));
        const int prize = won ? 100 : 0;
        // From 200 coins a win leads to 300 and a loss leaves 200. The winnings enter `account`
        // here for the first time, even when they are 0, and are compared from now on.
        account[keys::kCoins] += prize;
        account[keys::kTotalWinnings] = account[keys::kMonthWinnings] = prize;
        account[keys::kWins] = account[keys::kWinStreak] = won ? 1 : 0;
        account[keys::kXp] = won ? 80 : 35;
        backToMenu();
    }

    void spinTheWheel() {
        ASSERT_TRUE(game.tapPicture("btn_luckywheel.png") && game.tapText("SPIN"));
        --account[keys::kSpins];

        std::string banner;
        // Keeps the matching text in `banner`, so it can be taken apart after the wait is over.
        const auto announcesPrize = [&] {
            for (const std::string& text : game.texts()) {
                if (text.starts_with("You have won ")) banner = text;
            }
            return !banner.empty();
        };
        ASSERT_TRUE(game.runUntil(announcesPrize, 20));
        const std::map<std::string, std::string> keyOf{{"Coins!", keys::kCoins},
                                                       {"Cash!", keys::kCash},
                                                       {"Powder!", keys::kPowder},
                                                       {"Bullseye!", keys::kBullseye}};
        // "You have won 50 Coins!" splits into five words, with the amount at index 3 and the kind
        // at index 4. A shorter banner or an unknown kind makes at() throw, which fails the test.
        const std::vector<std::string> words = split(banner, ' ');
        account[keyOf.at(words.at(4))] += parseInt(words.at(3));
        // The prize has to be in the settings and on the backend by the time the banner is seen,
        // not only after leaving the wheel.
        expectAccount();
        game.run(5);
        backToMenu();
    }

    void buyCash() {
        ASSERT_TRUE(game.tapPicture("btn_store.png") && game.tapPicture("btn_cash.png"));
        ASSERT_TRUE(game.tapText("$3.99") && java.accept(JavaSide::Dialog::Billing));
        account[keys::kCash] += 25;
        // Two steps back are needed: this one leaves the cash packs, the next one the store. The
        // 25 cash are checked on arriving at the menu.
        ASSERT_TRUE(game.tapPicture("btn_back.png"));
        backToMenu();
    }

    void lookAtTheLeaderboard() {
        ASSERT_TRUE(game.tapPicture("btnleaderboard.png") && game.find<LeaderBoardScene>());
        game.run(1);
        EXPECT_TRUE(game.shows("Guest_" + guestId.substr(0, 4)));
        // After a lost match this looks for 0, after a won one for 100.
        EXPECT_TRUE(game.shows(std::to_string(account[keys::kMonthWinnings])));
        backToMenu();
    }

    void changeASettingAndLogOut() {
        // The changed setting is looked at again in restart(), so it has to outlive both the
        // logout and the relaunch.
        ASSERT_TRUE(game.tapPicture("btn_settings.png") && game.tapPicture("btn_vibrate0.png"));
        ASSERT_TRUE(game.tapText("LOG OUT") && reaches<MasterScene>());
        EXPECT_FALSE(SHUtils::isCurrentUserLogedin());
        EXPECT_EQ(settings().getString(keys::kSessionToken), "");
    }

    // The coins change on the backend meanwhile, so that what shows cannot be a leftover of the settings.
    void restart() {
        // The += raises the expected coins and passes the new total to the backend in one go, so
        // both sides agree.
        backend.updateUser(guestId, {{keys::kCoins, account[keys::kCoins] += 7}});
        relaunch();
        // No login is made here: the relaunched game has to reach the menu by the session it kept.
        arriveAtMenu();
        EXPECT_EQ(SHUtils::getCurrentUserObjID(), guestId);
        EXPECT_TRUE(settings().getBool(keys::kVibrate));
        ASSERT_TRUE(game.tapPicture("btn_brimstall.png"));
        EXPECT_TRUE(game.shows("Entry Fee: 50")) << "the tutorial is not offered again";
    }

    // What a new player is expected to own after the first login.
    std::map<std::string, int> account{{keys::kCoins, 200}, {keys::kCash, 2},     {keys::kSpins, 1},
                                       {keys::kPowder, 1},  {keys::kBullseye, 1}, {keys::kGames, 0},
                                       {keys::kWins, 0},    {keys::kXp, 0}};
    std::string guestId;
    TestRelay network{game};
    ScriptedPlayer player{game};
};

// A failed ASSERT leaves only the helper it stands in. The wrapper around each step ends the whole
// test, since a later step would find the wrong screen.
TEST_F(Journey, FromTheFirstLaunchThroughEveryPartOfTheGameToARestart) {
    ASSERT_NO_FATAL_FAILURE(launchForTheFirstTime());
    ASSERT_NO_FATAL_FAILURE(takeTheTutorial());
    ASSERT_NO_FATAL_FAILURE(playTheFirstMatch());
    ASSERT_NO_FATAL_FAILURE(seeTheResult());
    ASSERT_NO_FATAL_FAILURE(spinTheWheel());
    ASSERT_NO_FATAL_FAILURE(buyCash());
    ASSERT_NO_FATAL_FAILURE(lookAtTheLeaderboard());
    ASSERT_NO_FATAL_FAILURE(changeASettingAndLogOut());
    ASSERT_NO_FATAL_FAILURE(logInAsGuest());
    // Logging in as a guest again must lead back to the same account, not make a second one.
    EXPECT_EQ(SHUtils::getCurrentUserObjID(), guestId);
    ASSERT_NO_FATAL_FAILURE(restart());
}

}  // namespace
