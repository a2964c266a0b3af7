// The text of a log of strokes: what the game writes reads back the same, and nothing else reads at all.
#include "carrom/log/StrokeLog.h"

#include <gmock/gmock.h>

namespace {

// Builds one log with its fields filled in, turns it into text, and checks that the text reads
// back equal while spoilt copies are refused with a reason. The tests share this log and edit its
// text by searching for pieces of it, such as the reading 0.3 followed by two unset flags, or the
// line of the unplayed turn. A value changed here can therefore leave a later search with nothing
// to find.
StrokeLog aLog() {
    StrokeLog log{
        .mode = StrokeLog::Mode::Bot, .seed = 2147483647, .botLevel = 15, .backshotsAllowed = false};
    log.table = {.board = {1080, 1080},
                 .striker = {76, 76},
                 .disk = {51, 51},
                 .pocket = {60, 60},
                 .strikerMarkerSize = 70,
                 .diskMarkerSize = 50,
                 .reach = 2160};
    log.turns.push_back({.side = 2,
                         .played = true,
                         .striker = 30,
                         .strikerPosition = {614.4541f, 864},
                         .aimAngle = 1.2381562f,
                         .reading = 0.3f});
    log.turns.push_back({.side = 1});
    // A third of 0.1f has no short decimal form, so this turn comes back equal only if the text
    // keeps enough digits.
    log.turns.push_back({.side = 2,
                         .played = true,
                         .striker = 30,
                         .strikerPosition = {540, 864},
                         .aimAngle = 0.1f / 3,
                         .reading = 0.1f,
                         .powder = true,
                         .bullseye = true});
    return log;
}

TEST(StrokeLogTest, ReadsBackExactlyWhatItWrote) {
    const StrokeLog log = aLog();
    std::string fault;
    EXPECT_EQ(StrokeLog::read(log.text(), fault), log) << fault << "\n" << log.text();
}

TEST(StrokeLogTest, ReadsNothingThatItDidNotWrite) {
    const std::string good = aLog().text();
    ASSERT_THAT(good, testing::StartsWith("brimstall-strokes/2 "));
    // Changes the first match only, in a fresh copy. For a piece that is absent, find() gives npos
    // and replace() throws, so a case that no longer fits the log stops the test.
    const auto replaced = [&](std::string_view from, std::string_view to) {
        std::string text = good;
        return text.replace(text.find(from), from.size(), to);
    };
    const std::string cases[] = {
        "",
        good.substr(0, good.size() - 1),
        replaced("brimstall-strokes/2", "brimstall-strokes/3"),
        replaced("brimstall-strokes/2", "brimstall-strokes-2"),
        replaced("mode=bot", "mode=online"),
        replaced("seed=2147483647", "seed=-1"),
        replaced(" 0.3 0 0", " +0.3 0 0"),
        replaced(" 0.3 0 0", " nan0 0 0"),
        replaced(" 0.3 0 0", " 0.3 2 0"),
        replaced("\nt 1", "\nt 1 0"),
        // A disc that lies elsewhere than the physics left it.
        replaced("\nt 1", "\nm 11 634.5635 188.59375\nt 1"),
        good + "j 19 259.17676 180.78711\n",
        replaced("table 1080", "table  1080"),
    };
    for (const std::string& text : cases) {
        // Declared anew for each case, so that a reason left by the one before cannot satisfy the
        // check.
        std::string fault;
        EXPECT_FALSE(StrokeLog::read(text, fault)) << text;
        EXPECT_FALSE(fault.empty());
    }
}

// What the game wrote before its table stood still between strokes names the discs that settled meanwhile.
TEST(StrokeLogTest, RefusesALogOfAnotherVersionAndSaysSo) {
    std::string older = aLog().text();
    older.replace(older.find("/2 "), 3, "/1 ");
    // Such a line is refused under the present version too, so the exact message below shows that
    // the version is what gets reported.
    older.insert(older.find("\nt 1"), "\nm 11 634.5635 188.59375");
    std::string fault;
    EXPECT_FALSE(StrokeLog::read(older, fault));
    EXPECT_EQ(fault, "the log was written by another version of the game");
}

}  // namespace
