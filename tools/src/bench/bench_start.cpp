// The real program, started by run.sh with its servers: the time until the display shows the splash, and the
// memory of the game's process. The display must be empty and black.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <filesystem>
#include <thread>

#include "engine/core/Handle.h"
#include "tests/driver/ScratchFolder.h"
#include "tools/src/bench/Bench.h"
#include "tools/src/bench/Program.h"

using namespace bench;
using namespace std::chrono_literals;
using engine::format;

namespace {

constexpr double kSplashBudgetMs = 1000;
constexpr int kStarts = 3;
constexpr auto kPatience = 20s;
constexpr auto kUntilTheSplashEnds = 5s;

// Reads one pixel, at the middle of the root window, where the windows above it show too. Whatever
// is not exactly the screen's black counts as shown, so a splash that is black at its centre would
// go unseen.
bool showsAnything(Display* display) {
    const int screen = DefaultScreen(display);
    XImage* image = XGetImage(display, DefaultRootWindow(display), DisplayWidth(display, screen) / 2,
                              DisplayHeight(display, screen) / 2, 1, 1, AllPlanes, ZPixmap);
    const bool lit = XGetPixel(image, 0, 0) != BlackPixel(display, screen);
    XDestroyImage(image);
    return lit;
}

// Polls about every 2 ms, which bounds how finely the time is known. After 20 s without a lit
// pixel it gives kNotMeasured rather than wait on.
double millisecondsUntilSplash(Display* display) {
    const auto start = std::chrono::steady_clock::now();
    for (; !showsAnything(display); std::this_thread::sleep_for(2ms)) {
        if (std::chrono::steady_clock::now() - start > kPatience) return kNotMeasured;
    }
    return Milliseconds(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    Report report("start");
    const engine::Handle<Display, XCloseDisplay> display(XOpenDisplay(nullptr));
    if (!report.require(display != nullptr, "open the display")) return report.exitStatus();
    const ScratchFolder home;
    // Under root the database runs as another user.
    std::filesystem::permissions(home.path(), std::filesystem::perms{0755});

    std::vector<double> times;
    double memory = 0;
    for (int start = 0; start < kStarts; ++start) {
        // A failure here goes into the report, but the loop goes on. A display still lit would end
        // the next measurement at its first look.
        report.require(!showsAnything(display.get()), "start on a black display");
        // Lives for one turn of the loop, so each start has a program of its own, destroyed before
        // the next black check.
        const Program program(home.path());
        times.push_back(millisecondsUntilSplash(display.get()));
        std::this_thread::sleep_for(kUntilTheSplashEnds);
        // VmHWM is the kernel's peak of resident memory, so one reading after the wait covers the
        // start so far. The highest of the starts is kept.
        memory = std::max(memory, megabytesOf("VmHWM", program.gameProcess()));
    }
    report.figure("from run.sh to the splash", percentile(times, 50), kSplashBudgetMs, "ms",
                  format("median of %i starts; the very first took %.0f ms", kStarts, times.front()));
    report.figure("most memory of the game's process", memory, kMemoryBudgetMb, "MB",
                  "at 1920 x 1080, up to the login screen");
    return report.exitStatus();
}
