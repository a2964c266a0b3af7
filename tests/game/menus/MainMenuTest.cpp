/*
 * Plays the main menu in the running game and checks it against the backend's record, the stored
 * settings and the Java side's events. openMenu() builds the menu anew, so a test changes a
 * setting, the clock or the offline flag first and opens the menu afterwards to see the effect.
 * After signIn() alone the tutorial is still to be done; openMenuAs() marks it as done.
 */
#include <algorithm>

#include "App/Counters.h"
#include "App/SHUtils.h"
#include "App/SessionManager.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Button.h"
#include "tests/game/menus/MenuTest.h"

using namespace engine;
using testing::UnorderedElementsAre;

namespace {

constexpr char kPrompt[] = "btn_login_facebook_main.png";

// Takes the month from 1 and the full year: 2027 and 1 become tm_year 127 and tm_mon 0. The -1
// leaves it to mktime to work out daylight saving.
std::time_t localTime(int year, int month, int day, int hour) {
    std::tm time{
        .tm_hour = hour, .tm_mday = day, .tm_mon = month - 1, .tm_year = year - 1900, .tm_isdst = -1};
    return std::mktime(&time);
}

class MainMenuTest : public MenuTest {
protected:
    /// The pictures of the buttons that answer a tap, each tried on a fresh menu.
    std::vector<std::string> buttonsThatRespond() {
        std::vector<std::string> pictures;
        openMenu();
        // The index finds the same button again only while every opening yields the same buttons
        // in the same order.
        const std::size_t count = game.findAll<Button>().size();
        for (std::size_t i = 0; i < count; ++i) {
            openMenu();
            const Button* button = game.findAll<Button>()[i];
            // Copied before the tap, which may replace the scene and destroy the button.
            const std::string picture = button->normalPicture();
            // A button counts as answering when its tap makes a sound, so earlier sounds must go.
            game.sounds().clear();
            game.tap(button);
            if (!game.sounds().empty()) pictures.push_back(picture);
        }
        return pictures;
    }
};

// The game asks on each new day of its own calendar; the backend grants one a day of its clock.
TEST_F(MainMenuTest, OneSpinIsGrantedOnEachNewDay) {
    const TestBackend::Account account = openMenuAs({{keys::kSpins, 0}});
    EXPECT_FALSE(game.findPicture("LuckyWheel_countCircle.png")) << "none on the day of the first launch";

    // asked is the running total of daily_spin rows, so the order of the visits matters. Putting
    // the clock back leaves it at 3, and so does the return to 1 January. A year later the same
    // day and month count as new, and in the leap year 2028 the last of December is day 366.
    const struct {
        const char* when;
        std::time_t time;
        int asked;
    } visits[] = {
        {"after weeks away", localTime(2026, 12, 30, 0), 1},
        {"later that day", localTime(2026, 12, 30, 23), 1},
        {"the last day of the year", localTime(2026, 12, 31, 0), 2},
        {"and again", localTime(2026, 12, 31, 23), 2},
        {"the new year", localTime(2027, 1, 1, 0), 3},
        {"the clock put back", localTime(2026, 12, 31, 23), 3},
        {"and forward again", localTime(2027, 1, 1, 12), 3},
        {"a year later to the day", localTime(2028, 1, 1, 12), 4},
        {"day 366", localTime(2028, 12, 31, 12), 5},
        {"and the day after", localTime(2029, 1, 1, 12), 6},
    };
    for (const auto& [when, time, asked] : visits) {
        wallClock().set(time);
        openMenu();
        // Stays 1 while the rows grow to 6, because only the game's clock is moved.
        EXPECT_EQ(record()[keys::kSpins].number(), 1) << when;
        const auto rows = backend.ledger(account.objectId);
        EXPECT_EQ(std::ranges::count_if(
                      rows, [](const JsonView& row) { return row["kind"].text() == "daily_spin"; }),
                  asked)
            << when;
    }
    game.step(2);
    EXPECT_TRUE(game.shows("1"));
}

TEST_F(MainMenuTest, AWatchedVideoAddsToTheStoredCoins) {
    openMenuAs({{keys::kCoins, 100}});
    game.tapText("Free Coins");
    ASSERT_TRUE(java.cancel(JavaSide::Dialog::Video));
    EXPECT_TRUE(game.shows("100"));

    game.tapText("Free Coins");
    // Changed while the video is open: the 25 coins must go onto the stored 5100, where adding to
    // the 100 on screen would give 125.
    setRecord({{keys::kCoins, 5100}});
    ASSERT_TRUE(java.accept(JavaSide::Dialog::Video));
    EXPECT_TRUE(game.shows("5125"));
    EXPECT_EQ(record()[keys::kCoins].number(), 5125);
    game.run(0.5f);
    EXPECT_TRUE(game.findPicture("coin_large.png"));
}

TEST_F(MainMenuTest, TheTutorialAndOfflinePlayLeaveOnlySomeButtons) {
    signIn();
    EXPECT_THAT(buttonsThatRespond(), UnorderedElementsAre("btn_brimstall.png", "btn_settings.png"));

    SessionManager::getSharedInstance()->offlineMode = true;
    EXPECT_THAT(buttonsThatRespond(),
                UnorderedElementsAre("btn_singleplayer.png", "btn_settings.png", "btnWatchVideo.png"));
}

TEST_F(MainMenuTest, EachButtonLeadsToItsScreenAndBack) {
    openMenuAs();
    const std::pair<const char*, const char*> ways[] = {
        {"btn_luckywheel.png", "Get More Spins"}, {"btn_store.png", "STORE"},
        {"btnleaderboard.png", "LEADERBOARD"},    {"btn_settings.png", "SETTiNGS"},
        {"btn_profile_bg.png", "PROFILE"},        {"btn_plus.png", "CASH"},
    };
    for (const auto& [button, title] : ways) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(game.tapPicture(button));
        game.run(0.5f);
        EXPECT_THAT(game.texts(), testing::Contains(title));
        ASSERT_TRUE(game.tapPicture("btn_back.png"));
        // The next lap can tap its button only once the menu has slid in again.
        game.run(kMenuEntrance);
    }
    EXPECT_TRUE(game.findPicture("btn_brimstall.png"));
    EXPECT_THAT(java.events(), testing::IsSupersetOf({"Enter Store", "Enter Settings", "Check Own Profile"}));
    EXPECT_THAT(java.timedEvents(), UnorderedElementsAre("Leader board screen"));
}

TEST_F(MainMenuTest, TheFacebookPromptComesOnceAfterALoginWhenTheTutorialIsDone) {
    signIn();
    settings().setBool(keys::kIsFromMaster, true);
    openMenu();
    EXPECT_FALSE(game.findPicture(kPrompt));

    // kIsFromMaster is not set again here, so the opening above, which showed no prompt, must have
    // left it standing.
    settings().setBool(keys::kPlayTutorial, false);
    openMenu();
    ASSERT_TRUE(game.tapPicture("mainmenu_crossnotif.png"));
    EXPECT_FALSE(game.findPicture(kPrompt));
    openMenu();
    EXPECT_FALSE(game.findPicture(kPrompt));

    // The prompt shown above used up the flag, so it takes a new one to bring the prompt back.
    settings().setBool(keys::kIsFromMaster, true);
    openMenu();
    ASSERT_TRUE(game.tapPicture(kPrompt));
    EXPECT_FALSE(SHUtils::isCurrentUserLogedin());
    game.run(0.5f);
    ASSERT_TRUE(java.signInAs("Ann"));
    ASSERT_TRUE(reaches<MainMenuScene>());
    EXPECT_FALSE(game.findPicture(kPrompt));
}

TEST_F(MainMenuTest, TheProfileShowsTheNameAndTheWayToTheNextLevel) {
    openMenuAs({{keys::kNickName, "Ann Lee"}, {keys::kXp, 75}, {keys::kImageUrl, backend.url() + "/health"}});
    EXPECT_TRUE(game.shows("Ann"));
    EXPECT_FLOAT_EQ(game.findPicture("xp_bar.png")->scaleX(), 0.75f);
    EXPECT_TRUE(game.findPicture("profilepic_main.png")) << "what was downloaded is no picture";
}

}  // namespace
