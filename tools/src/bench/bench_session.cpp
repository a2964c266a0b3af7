// A hundred matches in one process with its window, its JVM and a backend: what the game's logic costs in
// each frame, and whether memory grows.

#include <malloc.h>

#include "Match/GamePlay.h"
#include "engine/runtime/Runtime.h"
#include "tests/driver/MatchSetup.h"
#include "tests/driver/ScriptedPlayer.h"
#include "tools/src/bench/Bench.h"
#include "tools/src/screenshots/Tour.h"

using namespace bench;
using namespace engine;

namespace {

constexpr double kLogicBudgetMs = 1;
// Room for the allocator's whims. Ten kilobytes lost in each match would exceed it.
constexpr double kGrowthBudgetMb = 1;

constexpr int kMatches = 100;
constexpr int kRooms = 7;
// These fill the caches of pictures and glyphs, and are the ones whose frames are timed.
constexpr int kFirstMatches = 2 * kRooms;
// The strongest opponent makes the shortest matches, and thinks the hardest.
constexpr int kBotLevel = 15;
constexpr int kFramesBetweenDraws = 3000;

double heapMegabytes() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / 1e6;
}

// From the menu through a match and its results back to the menu.
void playMatches(Tour& tour, int count) {
    for (int match = 0; match < count; ++match) {
        matchsetup::openBotMatch(tour.game, {.level = kBotLevel, .roomId = match % kRooms});
        tour.game.runtime().draw();
        Tour::require(ScriptedPlayer(tour.game, match).playMatch({.wildStroke = 0.1}), "finish a match");
        tour.await("Free Coins");
        tour.game.run(3);
        tour.game.runtime().draw();
        tour.openMenu();
        tour.game.runtime().draw();
        tour.game.log().clear();
        tour.game.sounds().clear();
    }
}

void benchLogic(Tour& tour, Report& report) {
    std::vector<double> times;
    tour.game.onFrameDone = [&](Milliseconds logic) {
        if (ScriptedPlayer::board()) times.push_back(logic.count());
        if (tour.game.frameCount() % kFramesBetweenDraws == 0) tour.game.runtime().draw();
    };
    playMatches(tour, kFirstMatches);
    tour.game.onFrameDone = nullptr;
    report.figure("a frame's logic, 99th percentile", percentile(times, 99), kLogicBudgetMs, "ms",
                  format("median %.3f ms of %zu frames in %i matches", percentile(times, 50), times.size(),
                         kFirstMatches));
}

void benchMemory(Tour& tour, Report& report) {
    // Which pictures are cached depends on the last rooms played, so both readings follow the same ones.
    constexpr int kWholeRounds = (kMatches + kRooms - 1) / kRooms * kRooms;
    const double heap = heapMegabytes();
    const double resident = megabytesOf("VmRSS");
    playMatches(tour, kWholeRounds);
    report.figure(
        format("growth of the heap over %i matches", kWholeRounds), heapMegabytes() - heap, kGrowthBudgetMb,
        "MB",
        format("from %.1f MB; the process went from %.0f to %.0f MB", heap, resident, megabytesOf("VmRSS")));
    report.figure("most memory, JVM included", megabytesOf("VmHWM"), kMemoryBudgetMb, "MB", "at 1920 x 1080");
}

}  // namespace

int main() {
    Report report("session");
    try {
        const TestBackend backend;
        Tour tour({1920, 1080}, nullptr, backend);
        Tour::require(tour.game.runtime().openWindow(), "open a window");
        tour.signInRegular();
        benchLogic(tour, report);
        benchMemory(tour, report);
    } catch (const std::exception& error) {
        report.require(false, format("play on: %s", error.what()));
    }
    return report.exitStatus();
}
