#include "engine/runtime/Launch.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Audio.h"
#include "engine/platform/HttpClient.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<float>;

/// After a longer stall, such as a suspended machine, the game goes on as if only this much had passed.
constexpr float kLongestFrame = 0.25f;
/// How long closing the window may wait for writes that are still on their way to a server.
constexpr auto kFarewell = 2s;

std::atomic<bool> quitRequested = false;

/// Sleeps until the next frame is due, and answers the time since the last one was.
float awaitFrame(Clock::time_point& due) {
    const Clock::time_point last = due;
    due = std::max(last + std::chrono::duration_cast<Clock::duration>(Seconds(director().frameInterval())),
                   Clock::now());
    std::this_thread::sleep_until(due);
    return std::min(Seconds(due - last).count(), kLongestFrame);
}

}  // namespace

int run(Application& application, const LaunchOptions& options) {
    if (options.verbose) setLogSink(printLogLine);
    Runtime runtime(application, options);
    if (!runtime.openWindow() || !runtime.launch()) return EXIT_FAILURE;
    // The first scene is on screen before the sound device, which can be slow to answer, is opened.
    runtime.draw();
    audio().openDevice();

    runFrames(runtime, [] { return true; });
    // The scenes leave first: what they send on their way out must go too.
    director().shutDown();
    http().finishTransfers(kFarewell);
    return EXIT_SUCCESS;
}

bool runFrames(Runtime& runtime, const std::function<bool()>& goOn) {
    for (Clock::time_point due = Clock::now(); !quitRequested && goOn();) {
        const float seconds = awaitFrame(due);
        if (!runtime.pollInput()) return false;
        runtime.update(seconds);
        runtime.draw();
    }
    return true;
}

void requestQuit() {
    quitRequested = true;
}

}  // namespace engine
