// The processor time that the game takes, all its threads together, while the player only looks: at the login
// screen, at the main menu and at a match between turns, each once its animations have ended. The game runs
// by the real clock in a window of 1920 x 1080, as it does for a player, on a display with no graphics card.
// Beside each figure stands the same screen drawn afresh every frame, as it was before the game learnt to
// rest.

#include <time.h>

#include <algorithm>

#include "Match/Board/BoardLayer.h"
#include "engine/runtime/Launch.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Director.h"
#include "tests/driver/MatchSetup.h"
#include "tests/driver/ScriptedPlayer.h"
#include "tools/src/bench/Bench.h"
#include "tools/src/screenshots/Tour.h"

using namespace bench;
using namespace engine;

namespace {

constexpr double kBudgetPercent = 5;
constexpr double kSeconds = 10;
/// The main menu's logo sparkles for half a minute.
constexpr float kLongestAnimation = 60;

double cpuSeconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// What a stretch of the real frame loop has cost. Stretches add up.
struct Use {
    double cpu = 0;
    double wall = 0;
    long frames = 0;
    long drawn = 0;

    double percent() const { return wall > 0 ? 100 * cpu / wall : kNotMeasured; }
};

/// Runs frames by the clock while `holds` and the use is under `kSeconds`. The frame in which `holds` ends
/// belongs to what comes next, and does not count. With `everyFrame`, each frame is drawn whether or not
/// anything changed.
void runFrames(Driver& game, Use& use, bool everyFrame, const std::function<bool()>& holds) {
    // The driver's frames, which run faster than the clock, draw nothing: the window catches up first.
    game.runtime().draw();
    const Use before = use;
    const double cpu = cpuSeconds();
    const double wall = wallSeconds();
    const long drawn = game.runtime().framesDrawn();
    long frames = -1;
    Tour::require(engine::runFrames(game.runtime(),
                                    [&] {
                                        if (!holds()) return false;
                                        use = {before.cpu + cpuSeconds() - cpu,
                                               before.wall + wallSeconds() - wall, before.frames + ++frames,
                                               before.drawn + game.runtime().framesDrawn() - drawn};
                                        if (everyFrame) game.runtime().invalidate();
                                        return use.wall < kSeconds;
                                    }),
                  "keep the window open");
}

void reportScreen(Report& report, const std::string& screen, const Use& idle, const Use& busy) {
    report.figure(format("%s, idle", screen.c_str()), idle.percent(), kBudgetPercent, "% of a core",
                  format("%ld of %ld frames drawn in %.0f s; %.0f %% when every frame is drawn", idle.drawn,
                         idle.frames, idle.wall, busy.percent()));
}

bool isAnimating(const Node& node) {
    return node.hasActions() || std::ranges::any_of(node.children(), [](const Node* child) {
               return child->isVisible() && isAnimating(*child);
           });
}

bool isStill() {
    return !isAnimating(*director().runningScene()) && !isAnimating(director().overlay());
}

void measureStill(Report& report, Driver& game, const std::string& screen) {
    Tour::require(game.runUntil(isStill, kLongestAnimation), "see " + screen + " come to rest");
    Use idle;
    Use busy;
    runFrames(game, idle, false, [] { return true; });
    runFrames(game, busy, true, [] { return true; });
    reportScreen(report, screen, idle, busy);
}

/// The pieces have come to rest, and so has whatever their stroke set off, such as a pocket's glow.
bool betweenTurns() {
    const BoardLayer* board = ScriptedPlayer::board();
    return board && board->phase() == BoardLayer::Phase::BetweenTurns && isStill();
}

/// What is left of each second between two turns of matches against the computer, until there are ten.
Use measureBetweenTurns(Driver& game, bool everyFrame) {
    Use use;
    ScriptedPlayer player(game);
    while (use.wall < kSeconds) {
        const BoardLayer* board = ScriptedPlayer::board();
        if (!board || board->phase() == BoardLayer::Phase::Over) {
            matchsetup::openBotMatch(game);
        } else if (betweenTurns()) {
            runFrames(game, use, everyFrame, betweenTurns);
        } else if (ScriptedPlayer::canPlay()) {
            player.playTurn();
        } else {
            game.step();
        }
    }
    return use;
}

}  // namespace

int main() {
    Report report("idle");
    const TestBackend backend;
    Tour tour(
        {1920, 1080}, [](Driver&, const std::string&) {}, backend);
    Driver& game = tour.game;
    if (!report.require(game.runtime().openWindow(), "open a window")) return report.exitStatus();
    try {
        tour.await("btn_login_guest.png");
        measureStill(report, game, "the login screen");

        tour.signInRegular();
        tour.openMenu();
        tour.await("btn_singleplayer.png");
        measureStill(report, game, "the main menu");

        const Use idle = measureBetweenTurns(game, false);
        const Use busy = measureBetweenTurns(game, true);
        reportScreen(report, "a match between turns", idle, busy);
    } catch (const std::exception& error) {
        report.require(false, error.what());
    }
    return report.exitStatus();
}
