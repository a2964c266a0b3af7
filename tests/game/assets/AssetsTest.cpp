/*
 * Checks the game's shipped data and media against the numbers that its code relies on: the level,
 * room, striker and computer opponent tables, picture sizes, sound levels, font coverage and the
 * edges of a background. The table tests walk the rows in order and compare a row with what the
 * rows before it led to, so a gap or a swapped pair shows up. Small helpers load a picture or a
 * sound, and several calls drop the size they get because loading is itself the check. The tests
 * hand nothing to one another.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "App/Commons.h"
#include "App/JsonFields.h"
#include "App/LevelTable.h"
#include "App/Resources.h"
#include "App/RoomTable.h"
#include "App/StrikerCatalogue.h"
#include "engine/core/Strings.h"
#include "engine/platform/Files.h"
#include "engine/platform/Fonts.h"
#include "engine/platform/Image.h"
#include "engine/platform/Texture.h"
#include "engine/platform/TextureCache.h"
#include "tests/driver/GameTest.h"

using namespace engine;

namespace {

using AssetsTest = GameTest;

// Premium ids start here, so the standard strikers, numbered from 0, have to end before it.
constexpr int kFirstPremiumId = 21;
constexpr int kHighestStat = 10;

/// Asking for a picture that does not exist fails the test.
Size sizeOf(const std::string& picture) {
    return textures().load(picture)->size();
}

void expectSquare(const std::string& picture, float side) {
    EXPECT_EQ(sizeOf(picture).width, side) << picture;
    EXPECT_EQ(sizeOf(picture).height, side) << picture;
}

/// Of a 16-bit mono file, from -1 to 1.
std::vector<float> samplesOf(const char* sound) {
    constexpr std::size_t kHeaderSize = 44;
    // A file that cannot be read becomes an empty string, so the loop below never runs and the
    // caller sees an empty list.
    const std::string bytes = files().read(sound).value_or("");
    std::vector<float> samples;
    // The sum on the left keeps an empty string from wrapping size() - 1 round to a huge number.
    // An odd last byte is dropped: of 47 bytes, only the pair at 44 is read.
    for (std::size_t at = kHeaderSize; at + 1 < bytes.size(); at += 2) {
        std::int16_t sample = 0;
        // The bytes at this place are copied because a pointer cast to int16_t could break the
        // alignment and aliasing rules.
        std::memcpy(&sample, &bytes[at], sizeof sample);
        // -32768 becomes exactly -1, while 32767 stays just below 1.
        samples.push_back(sample / 32768.f);
    }
    return samples;
}

TEST_F(AssetsTest, EveryLevelTakesLongerThanTheLastAndHasItsStars) {
    const Array* rows = Commons::parseJson("XpPoints.json");
    int xp = 0;
    int lastStep = 0;
    for (int number = 1; number <= LevelTable::kMaxLevel; ++number) {
        // xp is the sum of the steps of all lower levels, so a level has to begin exactly at that
        // sum. With steps of 100 and 150, level 3 would begin at 250.
        const Level level = LevelTable::levelFor(xp);
        ASSERT_EQ(level.number, number);
        sizeOf(level.starPicture);
        // A level may do without a second star, but one that is named has to load.
        if (!level.secondStarPicture.empty()) sizeOf(level.secondStarPicture);

        const int step = json::intField(json::objectAt(rows, number - 1), "maxValue");
        EXPECT_GT(step, lastStep) << "level " << number;
        // The assignment on the right runs first: lastStep takes this step for the next
        // comparison, then the same step is added to xp.
        xp += lastStep = step;
    }
}

TEST_F(AssetsTest, TheFirstRoomIsTheOneThatTheTutorialLeadsTo) {
    const Room& room = RoomTable::rooms().at(0);
    EXPECT_EQ(room.entryFee(), 50);
    EXPECT_EQ(room.winningPoints, 80);
    EXPECT_EQ(room.losingPoints, 35);
    EXPECT_TRUE(room.backshotsAllowed);
    // One win, 80 points, must not yet lift a new player to level 2, but three losses, 105 points,
    // must. The first step therefore lies above 80 and at most at 105.
    EXPECT_EQ(LevelTable::levelFor(room.winningPoints).number, 1);
    EXPECT_EQ(LevelTable::levelFor(3 * room.losingPoints).number, 2);
}

TEST_F(AssetsTest, RoomsRiseInStakesAndHaveTheirPictures) {
    ASSERT_EQ(RoomTable::rooms().size(), 7u);
    // The first room is compared with a default Room, so its price and points have to beat the
    // default values.
    Room last;
    for (const Room& room : RoomTable::rooms()) {
        SCOPED_TRACE(room.id);
        EXPECT_GT(room.price, last.price);
        // Winning has to pay more than winning in the room before and also more than losing in
        // this one.
        EXPECT_GT(room.winningPoints, std::max(last.winningPoints, room.losingPoints));
        EXPECT_GE(sizeOf(format("roombg%i.jpg", room.id)).width, 2560) << "the widest screen shows its edges";
        sizeOf(format("room%i.png", room.id));
        sizeOf(format("roomlogo%i.png", room.id));
        sizeOf(format("roomname%i.png", room.id));
        last = room;
    }
}

TEST_F(AssetsTest, StrikersAreNumberedByPositionAndAllHaveOneBody) {
    // Goes through one list from a given id and returns the id after its last row, which lets the
    // callers check where the list ends. An empty list returns the id it was given.
    const auto check = [](const std::vector<StrikerRow>& rows, int id) {
        for (const StrikerRow& row : rows) {
            SCOPED_TRACE(row.stikerName);
            EXPECT_EQ(row.strikerID, id++);
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            EXPECT_THAT((std::vector{row.powerValue, row.timeValue, row.aimValue}),
                        testing::Each(testing::AllOf(testing::Ge(0), testing::Le(kHighestStat))));
            const bool sold = row.strikerID != StrikerCatalogue::kDefaultStriker &&
                              row.strikerID != StrikerCatalogue::kMysteryStriker;
            // Holds both ways: a sold striker must cost something, and the default and mystery
            // strikers must cost nothing.
            EXPECT_EQ(row.strikerCost > 0, sold);
            // One that is given away must be usable at once.
            EXPECT_LE(row.unlockLevel, sold ? LevelTable::kMaxLevel : 1);
            sizeOf(row.strikerImage);
            sizeOf("big_gameplay_" + row.strikerImage);
            expectSquare("gameplay_" + row.strikerImage, 76);
        }
        return id;
    };
    // With ids 0 to 20 the result is 21, which is still allowed; one more standard striker would
    // run into the premium ids.
    EXPECT_LE(check(StrikerCatalogue::standard(), 0), kFirstPremiumId);
    // The result is one past the last premium id, so the mystery striker's id may not lie beyond
    // the end of the list.
    EXPECT_GT(check(StrikerCatalogue::premium(), kFirstPremiumId), StrikerCatalogue::kMysteryStriker);
}

TEST_F(AssetsTest, OpponentsGrowStrongerAndPlayWithStrikersThatExist) {
    constexpr int kLevels = 15;
    constexpr int kShotsInPlan = 50;
    const Array* rows = Commons::parseJson("BotLevels.json");
    int lastPerfect = 0;
    for (int index = 0; index < kLevels; ++index) {
        const Dictionary* row = json::objectAt(rows, index);
        const int striker = json::intField(row, "strikerUsing");
        const int perfect = json::intField(row, "perfectShotsCount");
        // Comparing the id found with the id asked for also catches a lookup that answers with
        // some other striker.
        EXPECT_EQ(StrikerCatalogue::find(striker).strikerID, striker);
        EXPECT_GT(perfect, lastPerfect) << "row " << index;
        lastPerfect = perfect;
    }
    // The counts rise strictly, so checking the last one bounds them all.
    EXPECT_LE(lastPerfect, kShotsInPlan);
}

TEST_F(AssetsTest, ThePicturesThatSetThePhysicsKeepTheirSizes) {
    for (const char* board : {"board1.png", "board2.png"})
        expectSquare(board, 1080);
    for (const char* disc : {"disk_1.png", "disk_2.png", "disk_3.png"})
        expectSquare(disc, 51);
    expectSquare("right_top.png", 60);
}

TEST_F(AssetsTest, TheTimersBarsMakeATurnLastItsSeconds) {
    constexpr float kShortestTurn = 20;
    for (const char* side : {"", "_L"}) {
        const Size first = sizeOf(format("right_timer_1%s.png", side));
        const Size second = sizeOf(format("right_timer_2%s.png", side));
        // The turn is counted as a distance: the run along the first bar plus the width of the
        // second, divided by the distance per frame and by 60 frames a second. With a first bar of
        // 40 by 240, firstRun is 270 and perFrame 0.26, so a second bar 40 wide gives 310 / 0.26 /
        // 60, about 19.9 seconds.
        const float firstRun = 0.75f * first.width + first.height;
        const float perFrame = (7 * first.width + first.height) * 0.01f / kShortestTurn;
        EXPECT_NEAR((firstRun + second.width) / perFrame / 60, kShortestTurn, 1.5f);
        // The last colour, and with it the ticking, must come while the first bar runs.
        EXPECT_LT((2 * first.width + first.height) * 5 / 6, firstRun);
    }
}

TEST_F(AssetsTest, SoundsAreAudibleAndNeitherClipNorClick) {
    using namespace sounds;
    for (const char* sound : {kClick, kDiscHit, kPotted, kTurnOver, kTickingClock, kPurchase, kItemUsed,
                              kWheelTick, kMultiplePot, kWin}) {
        SCOPED_TRACE(sound);
        const std::vector<float> samples = samplesOf(sound);
        ASSERT_FALSE(samples.empty());
        // minmax needs at least one sample, which the assertion above guarantees.
        const auto [lowest, highest] = std::ranges::minmax(samples);
        // The peak counts in either direction: samples from -0.5 to 0.3 have a peak of 0.5.
        EXPECT_THAT(std::max(highest, -lowest), testing::AllOf(testing::Gt(0.15f), testing::Lt(0.7f)));
        // A wave that starts or stops away from zero jumps there, and the jump is heard as a
        // click. The tolerance is about 32 steps of the 16-bit range.
        EXPECT_NEAR(samples.front(), 0, 0.001f);
        EXPECT_NEAR(samples.back(), 0, 0.001f);
    }
}

TEST_F(AssetsTest, NamesInEveryScriptAreDrawnAndShaped) {
    const auto widthOf = [](std::string_view text) {
        return fonts().measure(text, {.font = kGameFont, .size = 50}).width;
    };
    // Besides whole scripts, the list holds an e with two combining marks, a flag made of two code
    // points, a family held together by joiners and a thumb with a skin tone.
    for (const char* name : {"Ada",
                             "Łukasz",
                             "Ἀθηνᾶ",
                             "Владимир",
                             "אורי",
                             "محمد",
                             "ประยุทธ์",
                             "प्रियंका",
                             "অর্পিতা",
                             "கார்த்திக்",
                             "శ్రీనివాస్",
                             "ಕೃಷ್ಣ",
                             "ശ്രീക്കുട്ടി",
                             "ક્રિષ્ના",
                             "ਗੁਰਪ੍ਰੀਤ",
                             "ଶ୍ରୀ",
                             "ශ්‍රී",
                             "王小明",
                             "李",
                             "さくら",
                             "김민준",
                             "Zoë",
                             "e\u0301\u0323",
                             "😀🇮🇳👨‍👩‍👧👍🏽",
                             "★♛"}) {
        EXPECT_TRUE(fonts().canDraw(name, kGameFont)) << name;
    }

    // A consonant, a virama and a consonant join into one sign, narrower than the two consonants apart.
    const std::pair<const char*, const char*> conjuncts[] = {{"क्ष", "कष"}, {"ক্ষ", "কষ"}, {"శ్ర", "శర"}};
    // The joined text has one code point more than the other, so it can be narrower only if the
    // letters are really shaped into one sign.
    for (const auto& [joined, apart] : conjuncts) {
        EXPECT_LT(widthOf(joined), widthOf(apart)) << joined;
    }
    // A fallback's letters stand about as tall as the game's own, so a name is about as wide as in its own
    // font.
    for (const auto& [name, font] : {std::pair{"محمد", "NotoSansArabic-Bold"},
                                     {"प्रियंका", "NotoSansDevanagari-Bold"},
                                     {"王小明", "NotoSansCJK-Bold"},
                                     {"김민준", "NotoSansCJK-Bold"}}) {
        // The same text at the same size in the fallback itself is the yardstick; a width of 100
        // there allows 90 to 110 in the game's font.
        const float inOwnFont = fonts().measure(name, {.font = font, .size = 50}).width;
        EXPECT_NEAR(widthOf(name) / inOwnFont, 1, 0.1) << name;
    }
    // A family joined by zero-width joiners is one picture, not three.
    EXPECT_LT(widthOf("👨‍👩‍👧"), 1.5f * widthOf("👨"));

    // Text with an emoji needs a colour layer beside the letters and the outline; plain letters
    // must come back without one.
    const Fonts::Rendering emoji = fonts().render("Ada 😀", {.font = kGameFont, .size = 50, .outline = 3});
    EXPECT_TRUE(emoji.letters && emoji.outline && emoji.colours);
    EXPECT_EQ(fonts().render("Ada", {.font = kGameFont, .size = 50}).colours, nullptr);
}

TEST_F(AssetsTest, TheParlourHoldsNothingThatAScreensEdgeCuts) {
    // Behind the login, the menu and the room chooser, whose buttons and cards take the middle of any screen.
    // What is cut at a side of it reads as a misplaced picture; the wall alone is dark.
    constexpr int kBrightest = 120;
    const Image parlour = Image::decode(files().read("mainmenu_bg.png").value_or("")).value();
    const int counterTop = parlour.height * 5 / 6;
    for (const float aspect : {4.0f / 3, 16.0f / 9, 20.0f / 9}) {
        // The picture's full height fills the screen, so the aspect decides how much of the width
        // is seen around the middle. At 2560 by 1080 a 16:9 screen shows 1920 pixels, with its
        // edge columns at 320 and 2239. The picture has to be at least 20/9 as wide as it is high,
        // or x would leave the row.
        const int visible = static_cast<int>(parlour.height * aspect);
        for (const int x : {(parlour.width - visible) / 2, (parlour.width + visible) / 2 - 1}) {
            int brightest = 0;
            // Only the band between the top sixth and the counter is looked at; for a height of
            // 1080 that is rows 180 to 899.
            for (int y = parlour.height / 6; y < counterTop; ++y) {
                // Pixels lie row by row, and the first three bytes of one are averaged into its
                // brightness.
                const std::uint8_t* pixel = &parlour.pixels[(y * parlour.width + x) * Image::kBytesPerPixel];
                brightest = std::max(brightest, (pixel[0] + pixel[1] + pixel[2]) / 3);
            }
            EXPECT_LT(brightest, kBrightest) << "at x " << x << " of a screen " << aspect << " times as wide";
        }
    }
}

}  // namespace
