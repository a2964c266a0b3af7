// What the backend spends on a match against the computer or the clock before it pays it: the replay of its
// log, every stroke played out again with the game's physics and rules.

#include <fstream>
#include <sstream>

#include "carrom/log/MatchReplay.h"
#include "tests/driver/GameDriver.h"
#include "tests/driver/ReplayTables.h"
#include "tools/src/bench/Bench.h"

using namespace bench;
using namespace engine;

namespace {

// The backend gives a replay 20 s; the player waits for none of it, but the backend's answer does.
constexpr double kReplayBudgetMs = 100;
constexpr int kRounds = 5;
constexpr const char* kLogs[] = {"bot-win.strokes", "timed.strokes"};

std::string contentsOf(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

}  // namespace

int main() {
    Report report("replay");
    const GameDriver game({.record = false});
    for (const char* name : kLogs) {
        std::string fault;
        const std::optional<StrokeLog> log =
            StrokeLog::read(contentsOf(std::string(SOURCE_DIR "/tests/backend/fixtures/") + name), fault);
        if (!report.require(log.has_value(), format("read %s: %s", name, fault.c_str()))) continue;
        ReplayFinding finding;
        const double best = bestOf(kRounds, [&] {
            return millisecondsOf(
                [&] { finding = replayMatch(*log, replaytables::striker, replaytables::level); });
        });
        report.require(finding.replays(), format("replay %s", name));
        report.figure(
            format("%s, %zu turns", name, log->turns.size()), best, kReplayBudgetMs, "ms",
            format("%.2f ms a stroke; %s", best / std::max(finding.strokes, 1), machineLoad().c_str()));
    }
    return report.exitStatus();
}
