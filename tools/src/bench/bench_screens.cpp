// Every screen, popup and dialog at 1920 x 1080, each reached for the first time since the launch: how long
// it takes to appear, what its frames cost from then on, and the most memory that all of them took.

#include <set>

#include "engine/runtime/Runtime.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Director.h"
#include "tools/src/bench/Bench.h"
#include "tools/src/screenshots/Tour.h"

using namespace bench;
using namespace engine;

namespace {

constexpr double kChangeBudgetMs = 100;
constexpr int kSteadyFrames = 7;

struct Screen {
    std::string name;
    /// The longest frame on the way here from the screen before.
    double changeMs = 0;
    double frameMs = 0;
};

// A tour lasts far too many frames to draw them all, so it draws those that bring a new picture.
class Stopwatch {
public:
    void attach(Driver& game) {
        launch(game);
        game.onFrameDone = [this, &game](Milliseconds logic) { onFrame(game, logic.count()); };
    }

    Screen arriveAt(Driver& game, std::string name) {
        std::vector<double> times(kSteadyFrames);
        // The screen stands still by now, and would not be drawn again.
        std::ranges::generate(times, [&] {
            game.runtime().invalidate();
            return lastLogicMs + millisecondsOf([&] { game.runtime().draw(); });
        });
        const double change = std::max(std::exchange(longestMs, 0), times.front());
        return {std::move(name), change, percentile(times, 50)};
    }

private:
    // Not timed: the launch has a budget of its own.
    static void launch(Driver& game) {
        Tour::require(game.runtime().openWindow(), "open a window");
        game.runtime().draw();
    }

    void onFrame(Driver& game, double logicMs) {
        lastLogicMs = logicMs;
        // Texts are rendered as the canvas is filled, so that counts too.
        Canvas canvas;
        double frameMs = logicMs + millisecondsOf([&] { director().draw(canvas); });
        std::set<std::string> pictures;
        for (const Canvas::Batch& batch : canvas.batches()) {
            if (batch.texture) pictures.insert(batch.texture->name());
        }
        if (!std::ranges::includes(drawnPictures, pictures)) {
            // A tour may restart the game, which takes the window with it.
            if (pictures.contains("splash.png")) launch(game);
            frameMs += millisecondsOf([&] { game.runtime().draw(); });
            drawnPictures = std::move(pictures);
        }
        longestMs = std::max(longestMs, frameMs);
    }

    std::set<std::string> drawnPictures;
    double longestMs = 0;
    double lastLogicMs = 0;
};

void walk(const Route& route, const TestBackend& backend, std::vector<Screen>& screens) {
    Stopwatch stopwatch;
    const auto camera = [&](Driver& game, const std::string& name) {
        screens.push_back(stopwatch.arriveAt(game, route.name + ("-" + name)));
    };
    Tour tour({1920, 1080}, camera, backend);
    stopwatch.attach(tour.game);
    route.walk(tour);
}

void reportSlowest(Report& report, const char* what, std::vector<Screen> screens, double Screen::*time,
                   double budget) {
    std::ranges::sort(screens, std::greater(), time);
    const std::string beside =
        format("median %.1f ms of %zu screens", screens.at(screens.size() / 2).*time, screens.size());
    for (const Screen& screen : screens) {
        if (&screen != &screens.front() && screen.*time <= budget) break;
        report.figure(format("%s (%s)", what, screen.name.c_str()), screen.*time, budget, "ms", beside);
    }
}

}  // namespace

int main() {
    Report report("screens");
    const TestBackend backend;
    populate(backend);
    std::vector<Screen> screens;
    for (const Route& route : kRoutes) {
        try {
            walk(route, backend, screens);
        } catch (const std::exception& error) {
            report.require(false, format("finish the tour \"%s\": %s", route.name, error.what()));
        }
    }
    reportSlowest(report, "slowest change of screen", screens, &Screen::changeMs, kChangeBudgetMs);
    reportSlowest(report, "dearest frame", screens, &Screen::frameMs, kFrameBudgetMs);
    // The tours meet names in every script, so every fallback font has been read by now.
    report.figure("most memory, JVM included", megabytesOf("VmHWM"), kMemoryBudgetMb, "MB",
                  format("after %zu screens at 1920 x 1080; %s", screens.size(), machineLoad().c_str()));
    return report.exitStatus();
}
