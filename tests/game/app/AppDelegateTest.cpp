/*
 * Tests the application's life cycle: first and later launches, recovery from a damaged settings
 * file, and the return from the background. The tests change settings or set the clock, make the
 * driver restart the game or send it to the background and back, and then look at the settings,
 * the message shown or the notifications posted.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "App/Commons.h"
#include "App/Keys.h"
#include "App/Notifications.h"
#include "App/SceneTags.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Settings.h"
#include "tests/driver/GameTest.h"

using namespace engine;

namespace {

using AppDelegateTest = GameTest;

// Takes the month from 1 to 12 and fixes the year at 2026, as years count from 1900. The daylight
// saving flag of -1 lets mktime work out whether it applies on that date.
std::time_t localMoment(int month, int day, int hour, int minute, int second) {
    std::tm time{.tm_sec = second,
                 .tm_min = minute,
                 .tm_hour = hour,
                 .tm_mday = day,
                 .tm_mon = month - 1,
                 .tm_year = 126,
                 .tm_isdst = -1};
    return std::mktime(&time);
}

TEST_F(AppDelegateTest, OnlyTheFirstLaunchWritesDefaultsButEachSwitchesTheSoundOn) {
    EXPECT_TRUE(settings().getBool(keys::kPlayTutorial));
    EXPECT_FALSE(settings().getBool(keys::kVibrate));
    // The day is stored counting from 1, while tm_yday counts from 0.
    EXPECT_EQ(Commons::getSavedDay(), wallClock().localTime().tm_yday + 1);

    // Every value now differs from what the first launch wrote, so a second launch that wrote the
    // defaults again would be noticed. Only the sound is expected to change back.
    settings().setBool(keys::kPlayTutorial, false);
    settings().setBool(keys::kVibrate, true);
    settings().setBool(keys::kSound, false);
    settings().setInt(keys::kCurrentDayOfYear, 3);
    game.restart();

    EXPECT_FALSE(settings().getBool(keys::kPlayTutorial));
    EXPECT_TRUE(settings().getBool(keys::kVibrate));
    EXPECT_EQ(Commons::getSavedDay(), 3);
    EXPECT_TRUE(settings().getBool(keys::kSound));
}

// The case of a player whose file was cut short: the tutorial, sound, vibration, the wheel's counters and the
// journal of changes would all have started afresh.
TEST_F(AppDelegateTest, DamagedSettingsFallBackToTheirLastGoodCopyAndThePlayerIsTold) {
    settings().setBool(keys::kPlayTutorial, false);
    settings().setBool(keys::kVibrate, true);
    game.step();
    // Saved in a second step, so the copy has to follow each save to hold this value as well.
    settings().setDouble("prize3CurrCount", 4);
    game.step();
    // The file breaks off in the middle of a value, as a write that was cut short would leave it.
    std::ofstream(game.dataFolder() + "/settings.json") << "{\"playTutorial\": tr";
    game.restart();
    EXPECT_FALSE(settings().getBool(keys::kPlayTutorial));
    EXPECT_TRUE(settings().getBool(keys::kVibrate));
    EXPECT_EQ(settings().getDouble("prize3CurrCount"), 4) << "the last change is kept too";
    EXPECT_EQ(game.dismissMessage(),
              "Stored settings: Your stored settings were damaged. Their last good copy has been used.");
    // The first restart has repaired the file, so the player is told only once.
    game.restart();
    EXPECT_EQ(game.message(), "");
}

TEST_F(AppDelegateTest, ALongAbsenceEndsOnlyAMatch) {
    // A match ends after 45 seconds away, or after any absence that crosses midnight: from
    // 23:59:50, 20 seconds lead to 00:00:10 on the next day. The new year case has the day of the
    // year fall back to its start. The 90,000 seconds are 25 hours, which end a match but mean
    // nothing in a menu.
    const struct {
        const char* what;
        bool inMatch;
        std::time_t leaves;
        int secondsAway;
        int posts;
    } cases[] = {
        {"just in time", true, localMoment(6, 15, 12, 0, 0), 44, 0},
        {"too late", true, localMoment(6, 15, 12, 0, 0), 45, 1},
        {"over midnight", true, localMoment(6, 15, 23, 59, 50), 20, 1},
        {"over new year", true, localMoment(12, 31, 23, 59, 50), 20, 1},
        {"next day and later in the day", true, localMoment(6, 15, 12, 0, 0), 90'000, 1},
        {"in a menu", false, localMoment(6, 15, 12, 0, 0), 90'000, 0},
    };
    for (const auto& absence : cases) {
        auto* scene = make<Scene>();
        // The sub tag is all that makes this empty scene count as a match.
        if (absence.inMatch) scene->subTag = scenetag::kMatchSubTag;
        int posts = 0;
        scene->observe(notif::kConnectionTimeUp, [&] { ++posts; });
        game.open(scene);

        // The clock is set before each switch, so the absence is exactly secondsAway long and no
        // real time has to pass.
        wallClock().set(absence.leaves);
        game.enterBackground();
        wallClock().set(absence.leaves + absence.secondsAway);
        game.enterForeground();
        EXPECT_EQ(posts, absence.posts) << absence.what;
    }
}

}  // namespace
