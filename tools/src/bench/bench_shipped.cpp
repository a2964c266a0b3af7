// The real program, as run.sh starts it with its JVM and its servers, played with the mouse from a first
// launch through the guest login into a match, the tutorial's, to the end of its break: the memory of the
// game's process there. The display must be 1920 x 1080 and empty.

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "tests/driver/ScratchFolder.h"
#include "tools/src/bench/Bench.h"
#include "tools/src/bench/Program.h"

using namespace bench;
using namespace std::chrono_literals;
using engine::format;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
/// A first launch may build the game.
constexpr auto kPatience = 300s;
constexpr auto kSample = 100ms;

/// Moves the pointer to a place given in hundredths of the screen, from its top left corner.
std::string pointAt(int x, int y) {
    return format("mousemove %i %i sleep 0.1 ", x * kWidth / 100, y * kHeight / 100);
}

bool xdotool(const std::string& commands) {
    return std::system(("xdotool " + commands + " >/dev/null 2>&1").c_str()) == 0;
}

bool click(int x, int y) {
    return xdotool(pointAt(x, y) + "click 1");
}

bool drag(int fromX, int fromY, int toX, int toY) {
    return xdotool(pointAt(fromX, fromY) + "mousedown 1 sleep 0.1 " +
                   pointAt((fromX + toX) / 2, (fromY + toY) / 2) + pointAt(toX, toY) + "mouseup 1");
}

/// Calls `meanwhile` until the condition holds; false when the patience runs out first.
bool eventually(
    const std::function<bool()>& condition, const std::function<void()>& meanwhile = [] {}) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        meanwhile();
        std::this_thread::sleep_for(kSample);
    }
    return true;
}

/// Makes the gesture until it has had its effect, as what it aims at may still be sliding into place.
bool repeat(const std::function<bool()>& gesture, const std::function<bool()>& effect) {
    return eventually(effect, [&] {
        gesture();
        std::this_thread::sleep_for(1s);
    });
}

}  // namespace

int main() {
    Report report("shipped");
    const ScratchFolder home;
    // Under root the database runs as another user.
    std::filesystem::permissions(home.path(), std::filesystem::perms{0755});
    const Program program(home.path(), true);

    double inMatch = 0;
    const auto sample = [&] { inMatch = std::max(inMatch, megabytesOf("VmRSS", program.gameProcess())); };
    const bool played =
        report.require(eventually([&] { return program.recorded("Enter Login Screen"); }), "see the login") &&
        report.require(click(70, 49) && eventually([&] { return program.recorded("Enter Main Menu"); }),
                       "log in as a guest") &&
        report.require(
            repeat([] { return click(12, 55); }, [&] { return program.logged("stepNumber is 1"); }),
            "open the tutorial") &&
        report.require(
            repeat([] { return drag(50, 80, 53, 80); }, [&] { return program.logged("stepNumber is 2"); }),
            "place the striker") &&
        report.require(
            repeat([] { return drag(45, 40, 50, 45); }, [&] { return program.logged("stepNumber is 3"); }),
            "aim") &&
        report.require(drag(97, 25, 97, 70) &&
                           eventually([&] { return program.logged("give 10 more seconds"); }, sample),
                       "break");
    if (!played) return report.exitStatus();
    sample();
    report.figure("most memory of the game's process, through a match",
                  megabytesOf("VmHWM", program.gameProcess()), kMemoryBudgetMb, "MB",
                  format("%.0f MB while the break rolled; the real program with its JVM, at %i x %i", inMatch,
                         kWidth, kHeight));
    return report.exitStatus();
}
