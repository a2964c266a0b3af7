// The text of a log of strokes: what the game writes reads back the same, and nothing else reads at all.
#include "carrom/log/StrokeLog.h"

#include <gmock/gmock.h>

namespace {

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
    log.turns.push_back({.side = 1, .settledBefore = {{11, {634.5635f, 188.59375f}}}});
    log.turns.push_back({.side = 2,
                         .played = true,
                         .striker = 30,
                         .strikerPosition = {540, 864},
                         .aimAngle = 0.1f / 3,
                         .reading = 0.1f,
                         .powder = true,
                         .bullseye = true,
                         .settledBefore = {{1, {643.1064f, 246.83203f}}, {2, {1e-7f, 3}}},
                         .settledBeforeJudgement = {{19, {259.17676f, 180.78711f}}}});
    return log;
}

TEST(StrokeLogTest, ReadsBackExactlyWhatItWrote) {
    const StrokeLog log = aLog();
    std::string fault;
    EXPECT_EQ(StrokeLog::read(log.text(), fault), log) << fault << "\n" << log.text();
}

TEST(StrokeLogTest, ReadsNothingThatItDidNotWrite) {
    const std::string good = aLog().text();
    const auto replaced = [&](std::string_view from, std::string_view to) {
        std::string text = good;
        return text.replace(text.find(from), from.size(), to);
    };
    const std::string cases[] = {
        "",
        good.substr(0, good.size() - 1),
        replaced("brimstall-strokes/1", "brimstall-strokes/2"),
        replaced("mode=bot", "mode=online"),
        replaced("seed=2147483647", "seed=-1"),
        replaced(" 0.3 0 0", " +0.3 0 0"),
        replaced(" 0.3 0 0", " nan0 0 0"),
        replaced(" 0.3 0 0", " 0.3 2 0"),
        replaced("\nt 1", "\nt 1 0"),
        replaced("\nj 19", "\nm 19"),
        good + "m 3 1 1\n",
        replaced("\ns 2 30 614.4541", "\nj 1 1 1\ns 2 30 614.4541"),
        replaced("table 1080", "table  1080"),
    };
    for (const std::string& text : cases) {
        std::string fault;
        EXPECT_FALSE(StrokeLog::read(text, fault)) << text;
        EXPECT_FALSE(fault.empty());
    }
}

}  // namespace
