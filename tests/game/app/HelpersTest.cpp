/*
 * Checks the small helpers that turn numbers, names and addresses into what the game shows or
 * accepts, and the counters and sounds that depend on the settings. No backend takes part. Most
 * tests walk a table of inputs and expected results chosen at the limits, where a rule changes.
 * The counter and sound tests work on the stored settings, so the order of their steps matters.
 */
#include <gmock/gmock.h>

#include <climits>

#include "App/Commons.h"
#include "App/Counters.h"
#include "App/Keys.h"
#include "App/LevelTable.h"
#include "App/PictureDownload.h"
#include "App/Resources.h"
#include "App/SHUtils.h"
#include "engine/platform/Settings.h"
#include "tests/driver/GameTest.h"
#include "tests/driver/JavaSide.h"

using namespace engine;

namespace {

using HelpersTest = GameTest;

TEST_F(HelpersTest, ExperienceGivesLevelProgressAndStar) {
    // The first two levels take 100 and 140 points.
    const struct {
        int xp;
        int level;
        float progress;
    } cases[] = {{-5, 1, 0}, {0, 1, 0}, {99, 1, 0.99f}, {100, 2, 0}, {170, 2, 0.5f}, {INT_MAX, 138, 1}};
    for (const auto& [xp, level, progress] : cases) {
        EXPECT_EQ(Commons::calculateLevelFromXpPoints(xp), level) << xp;
        EXPECT_FLOAT_EQ(LevelTable::levelFor(xp).progress, progress) << xp;
    }
    EXPECT_EQ(LevelTable::levelFor(0).starPicture, "star1.png");
    EXPECT_EQ(LevelTable::levelFor(0).secondStarPicture, "");
    EXPECT_THAT(LevelTable::levelFor(INT_MAX).secondStarPicture, testing::StartsWith("sstar"));
}

TEST_F(HelpersTest, LargeNumbersAreGroupedOrAbbreviated) {
    // Digits are grouped by a space up to 99 999. From 100 000 the number is cut, not rounded: 999
    // 999 gives 999K rather than 1000K.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},          {999, "999"},      {1234, "1 234"},   {99'999, "99 999"},    {-1234, "-1 234"},
        {100'000, "100K"}, {999'999, "999K"}, {1'000'000, "1M"}, {123'456'789, "123M"},
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(Commons::returnStringOfInt(number), text);
    }
}

TEST_F(HelpersTest, ANameIsCutToItsFirstWordAndToTenLettersInAnyScript) {
    // The name is cut at the first space, then counted in letters as a reader sees them, not in
    // bytes or code points: a family emoji or a flag is one. Ten stay whole; of eleven, seven are
    // kept and three dots added, so the result still fits in ten.
    const std::pair<const char*, const char*> cases[] = {
        {"Ada Lovelace", "Ada"},
        {"Abcdefghij", "Abcdefghij"},
        {"Abcdefghijk", "Abcdefg..."},
        {"Zoë", "Zoë"},
        {"Владимир", "Владимир"},
        {"प्रियंका रमन", "प्रियंका"},
        {"क्षत्रियवंशावतंसपुत्रक", "क्षत्रियवंशावतं..."},
        {"கார்த்திகேயன்", "கார்த்திகேயன்"},
        {"சுப்பிரமணியபாரதியார்", "சுப்பிரமணிய..."},
        {"ইমরান", "ইমরান"},
        {"মুক্তিযোদ্ধাদেরকেওতারাই", "মুক্তিযোদ্ধাদেরকে..."},
        {"محمد", "محمد"},
        {"عبدالرحمنالفارسي", "عبدالرح..."},
        {"王小明", "王小明"},
        {"李", "李"},
        {"欧阳诸葛司马上官东方", "欧阳诸葛司马上官东方"},
        {"欧阳诸葛司马上官东方西门", "欧阳诸葛司马上..."},
        {"👨‍👩‍👧‍👦🎯", "👨‍👩‍👧‍👦🎯"},
        {"👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽",
         "👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽..."},
        {"🇮🇳🇮🇳🇮🇳🇮🇳🇮🇳🇮🇳🇮🇳🇮🇳🇮🇳🇮🇳🇮🇳", "🇮🇳🇮🇳🇮🇳🇮🇳🇮🇳🇮🇳🇮🇳..."},
        {"Kofi🔥王प्रिகா", "Kofi🔥王प्रिகா"},
        {"Kofi🔥王प्रिகாম্বZa", "Kofi🔥王प्रि..."},
        {"", ""},
    };
    for (const auto& [name, shortened] : cases) {
        EXPECT_EQ(SHUtils::shortenName(name), shortened);
    }
}

TEST_F(HelpersTest, ChecksAddresses) {
    EXPECT_TRUE(SHUtils::isValidEmailAddress("a@b.c"));
    // In turn: a digit at the start, nothing after the dot, a dot only before the @, no @, and no
    // dot at all.
    for (const char* address : {"", "1a@b.c", "a@b.", "a.b@c", "ab.c", "a@bc"}) {
        EXPECT_FALSE(SHUtils::isValidEmailAddress(address)) << address;
    }
    EXPECT_TRUE(isWebAddress("https://example.com/a.png?size=200"));
    // Other schemes and a missing scheme are refused. So is a line break, which could carry a
    // header line into the request.
    for (const char* url :
         {"", "file:///etc/passwd", "ftp://host/a.png", "host/a.png", "http://a/\r\nX: y"}) {
        EXPECT_FALSE(isWebAddress(url)) << url;
    }
}

TEST_F(HelpersTest, ACounterNeitherOverflowsNorGoesBelowZero) {
    counters::set(keys::kCoins, 50);
    // A refused purchase takes nothing, or the exact 50 could not be spent below. A negative price
    // is refused as well, since it would add coins.
    EXPECT_FALSE(counters::spend(keys::kCoins, 51));
    EXPECT_FALSE(counters::spend(keys::kCoins, -1));
    EXPECT_TRUE(counters::spend(keys::kCoins, 50));
    EXPECT_EQ(counters::add(keys::kCoins, -1), 0);
    counters::add(keys::kCoins, INT_MAX);
    // The counter already stands at INT_MAX, so one more has to leave it there instead of wrapping
    // round to a negative number.
    counters::add(keys::kCoins, 1);
    EXPECT_EQ(settings().getInt(keys::kCoins), INT_MAX);
}

TEST_F(HelpersTest, SoundAndVibrationFollowTheSettings) {
    JavaSide java(game);
    game.open(make<Scene>());
    // Off comes first. One sound and one vibration after both rounds mean that the round with the
    // settings off made neither.
    for (const bool on : {false, true}) {
        settings().setBool(keys::kSound, on);
        settings().setBool(keys::kVibrate, on);
        Commons::stopMusicWithInt(Commons::playClickSound());
        Commons::vibratePhone();
        game.step();
    }
    EXPECT_THAT(game.sounds(), testing::ElementsAre(sounds::kClick));
    EXPECT_EQ(java.vibrations(), 1);
}

}  // namespace
