/*
 * Plays a game from code: it launches the application in an engine runtime, advances it by frames
 * of fixed length, feeds it touches and keys, and reads the screen from the scene tree. Input and
 * waiting all come down to step(), which runs one frame at a time and does the checks and timing
 * around it. The application and the runtime are replaced on a relaunch, while the data folder,
 * the frame count, the hooks and the recorded lines stay with the driver.
 */
#include "tests/driver/Driver.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Files.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MessageBox.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

constexpr int kFramesPerSecond = 60;

// Rounds to the nearest frame: 0.5 s is 30 frames, 0.01 s is 1, and 0.005 s is none.
long framesIn(float seconds) {
    return std::lround(seconds * kFramesPerSecond);
}

std::string makeTemporaryFolder() {
    std::string path = std::filesystem::temp_directory_path() / "brimstall-XXXXXX";
    if (!mkdtemp(path.data())) std::abort();
    return path;
}

/// What is drawn first of all that differs, named by its picture.
std::string firstDifference(const Canvas& before, const Canvas& after) {
    // If the new frame has no differing vertex, this is the number of its vertices, which lies
    // past all of them.
    const auto vertex = static_cast<std::size_t>(
        std::ranges::mismatch(before.vertices(), after.vertices()).in2 - after.vertices().begin());
    for (std::size_t index = 0; index < after.batches().size(); ++index) {
        const Canvas::Batch& batch = after.batches()[index];
        // A batch is passed over only if it is the same as before and ends at or before the
        // differing vertex. With vertex 10, a batch of vertices 0 to 5 is skipped and one of 6 to
        // 11 is named.
        if (index < before.batches().size() && batch == before.batches()[index] &&
            batch.firstVertex + batch.vertexCount <= vertex)
            continue;
        return batch.texture ? '"' + batch.texture->name() + "\" has changed" : "a plain colour has changed";
    }
    return "something has gone from the screen";
}

template <class T, class Predicate>
T* topmostOnScreen(const std::vector<T*>& nodes, Predicate matches) {
    // Searches from the back, because what is drawn later lies on top; the nodes must come in
    // drawing order.
    const auto found = std::find_if(nodes.rbegin(), nodes.rend(),
                                    [&](T* node) { return matches(*node) && Driver::isOnScreen(*node); });
    return found == nodes.rend() ? nullptr : *found;
}

}  // namespace

Driver::Driver(ApplicationFactory factory, DriverOptions driverOptions)
    : factory(std::move(factory)),
      options(std::move(driverOptions)),
      ownsDataFolder(options.dataFolder.empty()),
      frame(std::make_unique<Canvas>()),
      lastFrame(std::make_unique<Canvas>()) {
    // ownsDataFolder was settled while the name was still empty, so only a folder made here is
    // deleted by the destructor.
    if (ownsDataFolder) options.dataFolder = makeTemporaryFolder();
    if (options.assetFolder.empty()) options.assetFolder = BRIMSTALL_ASSET_DIR;

    const bool verbose = std::getenv("BRIMSTALL_VERBOSE") != nullptr;
    if (verbose || options.record) {
        // The sink holds this driver, so the destructor has to take it away again.
        setLogSink([this, verbose](LogLevel level, std::string_view line) {
            if (verbose || level == LogLevel::Error) printLogLine(level, line);
            if (options.record) logLines.emplace_back(line);
        });
    }
    // Seeded here and not in launch(), so a restart does not ask for the same random numbers
    // again.
    seedRandom(options.seed);
    launch();
}

Driver::~Driver() {
    // The runtime refers to the application and so goes first. The sink outlives both, to catch
    // what they log on their way out, and the folder is removed last.
    engineRuntime.reset();
    application.reset();
    setLogSink(nullptr);
    if (ownsDataFolder) std::filesystem::remove_all(options.dataFolder);
}

void Driver::launch() {
    LaunchOptions launchOptions{options.assetFolder, options.dataFolder + "/settings.json", options.screen};
    launchOptions.onFrame = [this] {
        std::erase_if(hooks, [](const Hook& hook) { return hook.owner.ended(); });
        // Goes through a copy, since a hook may call everyFrame() and make the vector move. A hook
        // added that way first runs in the next frame.
        for (const Hook& hook : std::vector(hooks)) {
            // Asked again because a hook called earlier in this pass may have ended the owner of
            // this one.
            if (!hook.owner.ended()) hook.call();
        }
    };
    application = factory();
    engineRuntime = std::make_unique<Runtime>(*application, std::move(launchOptions));
    wallClock().set(options.startTime);
    if (options.record)
        audio().onPlay = [this](int, std::string_view file) { playedSounds.emplace_back(file); };
    if (!engineRuntime->launch()) std::abort();
    // With no revision to compare, the first frame after a launch is not held against the last one
    // of the previous run.
    lastRevision.reset();
}

void Driver::restart() {
    // Shut down before the wait, so that requests sent while closing also get their two seconds.
    director().shutDown();
    if (options.waitForHttp) http().finishTransfers(2s);
    // Read while the old runtime still stands; launch() sets the clock from it, so game time goes
    // on where it stopped.
    options.startTime = wallClock().now();
    engineRuntime.reset();
    application.reset();
    launch();
}

void Driver::kill() {
    // Unlike restart(), this neither shuts the director down nor waits for transfers, and the
    // settings are abandoned before the runtime is destroyed.
    settings().abandon();
    options.startTime = wallClock().now();
    engineRuntime.reset();
    application.reset();
    launch();
}

void Driver::dieBeforeSaving() {
    settings().abandon();
}

void Driver::open(Scene* scene) {
    director().replaceScene(scene);
    step();
}

// --- Time ---

void Driver::step(int count) {
    for (int frame = 0; frame < count; ++frame) {
        // Waiting here keeps the real duration of a request from being counted in game frames. The
        // counter of this loop hides the canvas member of the same name.
        if (options.waitForHttp && !http().isIdle()) http().finishTransfers(90s);
        runGameCode([this] { engineRuntime->update(1.0f / kFramesPerSecond); });
        ++frames;
        if (options.checkFrames) checkFrame();
        // The time covers the update and any touches dispatched since the last frame, but not the
        // drawing done by checkFrame().
        if (onFrameDone) onFrameDone(timeInFrame);
        timeInFrame = {};
    }
}

void Driver::checkFrame() {
    constexpr std::size_t kReported = 5;
    director().draw(*frame);
    // An unchanged revision promises an unchanged picture, so a difference under the same revision
    // is reported as stale, up to five times.
    const bool unchanged = lastRevision == director().revision();
    lastRevision = director().revision();
    if (unchanged && *frame != *lastFrame && stale.size() < kReported)
        stale.push_back(format("frame %li: %s", frames, firstDifference(*lastFrame, *frame).c_str()));
    // Two canvases that keep their memory, for speed.
    std::swap(frame, lastFrame);
}

void Driver::runGameCode(const std::function<void()>& code) {
    const auto start = std::chrono::steady_clock::now();
    code();
    timeInFrame += std::chrono::steady_clock::now() - start;
}

void Driver::run(float seconds) {
    step(static_cast<int>(framesIn(seconds)));
}

bool Driver::runUntil(const Condition& condition, float seconds) {
    // The condition is asked before the first frame and once more after the last. From frame 100
    // with 1 s, it is asked for the last time at frame 160.
    for (const long last = frames + framesIn(seconds); !condition(); step()) {
        if (frames >= last) return false;
    }
    return true;
}

bool Driver::waitUntil(const Condition& condition, float seconds) {
    return runUntil(
        [&] {
            if (condition()) return true;
            // Gives work outside the game's frames some real time. The limit still counts frames,
            // so 5 s means 300 frames and at least 300 ms of sleep.
            std::this_thread::sleep_for(1ms);
            return false;
        },
        seconds);
}

void Driver::everyFrame(const Lifetime& owner, std::function<void()> hook) {
    hooks.push_back({owner.watch(), std::move(hook)});
}

void Driver::enterBackground() {
    director().touches().cancelAll();
    application->onEnterBackground();
}

void Driver::enterForeground() {
    application->onEnterForeground();
}

// --- Input ---

void Driver::touch(TouchPhase phase, int id, Vec2 point) {
    // Each touch event gets a frame of its own, so a tap takes two.
    runGameCode([&] { director().touches().dispatch(phase, id, point); });
    step();
}

void Driver::touchDown(Vec2 point, int id) {
    touch(TouchPhase::Began, id, point);
}

void Driver::touchMove(Vec2 point, int id) {
    touch(TouchPhase::Moved, id, point);
}

void Driver::touchUp(Vec2 point, int id) {
    touch(TouchPhase::Ended, id, point);
}

void Driver::touchCancel(int id) {
    touch(TouchPhase::Cancelled, id, {});
}

void Driver::tap(Vec2 point) {
    touchDown(point);
    touchUp(point);
}

bool Driver::tap(const Node* node) {
    // The result tells only that there was a node, not that it received the touch.
    if (node) tap(node->toWorldSpace(node->centre()));
    return node != nullptr;
}

bool Driver::tapText(std::string_view text) {
    return tap(findText(text));
}

bool Driver::tapPicture(std::string_view file) {
    return tap(findPicture(file));
}

void Driver::drag(Vec2 from, Vec2 to, int moves) {
    touchDown(from);
    // With 4 moves from x = 0 to 100, this touches 25, 50 and 75. The end point is sent
    // separately, free of rounding, and with one move or fewer the loop is skipped.
    for (int move = 1; move < moves; ++move) {
        touchMove(from + (to - from) * (static_cast<float>(move) / static_cast<float>(moves)));
    }
    touchMove(to);
    touchUp(to);
}

void Driver::wheel(Vec2 point, float notches) {
    director().touches().dispatchWheel(point, notches);
    step();
}

void Driver::type(std::string_view text) {
    // Without a focus the text is dropped, yet the frame still runs.
    if (KeyboardTarget* target = director().keyboardFocus()) target->onText(text);
    step();
}

void Driver::press(Key key) {
    if (KeyboardTarget* target = director().keyboardFocus()) target->onKey(key);
    step();
}

// --- What is on screen ---

std::vector<Node*> Driver::nodes() const {
    std::vector<Node*> all;
    if (Scene* scene = director().runningScene()) all = scene->inDrawingOrder();
    // The overlay comes after the scene, so a search from the back finds its nodes first.
    std::ranges::copy(director().overlay().inDrawingOrder(), std::back_inserter(all));
    return all;
}

bool Driver::isOnScreen(const Node& node) {
    Rect seen = node.worldBoundingBox().intersection({0, 0, visibleSize().width, visibleSize().height});
    // Starts at the node itself, so its own clipping counts too. A row at heights 0 to 50 in a
    // list that clips to 100 to 300 is left with no height and is not on screen. Being covered by
    // another node makes no difference.
    for (const Node* ancestor = &node; ancestor; ancestor = ancestor->parent()) {
        if (!ancestor->isDrawn()) return false;
        if (ancestor->clipsChildren()) seen = seen.intersection(ancestor->worldBoundingBox());
    }
    return node.isRunning() && seen.width > 0 && seen.height > 0;
}

Label* Driver::findText(std::string_view text) const {
    return topmostOnScreen(findAll<Label>(), [text](const Label& label) { return label.text() == text; });
}

Sprite* Driver::findPicture(std::string_view file) const {
    return topmostOnScreen(findAll<Sprite>(),
                           [file](const Sprite& sprite) { return sprite.texture()->name() == file; });
}

std::vector<std::string> Driver::texts() const {
    std::vector<std::string> shown;
    for (const Label* label : findAll<Label>()) {
        if (isOnScreen(*label)) shown.push_back(label->text());
    }
    return shown;
}

std::string Driver::message() const {
    const MessageBox* box = MessageBox::current();
    // The separator is there even if title and text are empty, so an empty string means that no
    // box is open.
    return box ? box->title + ": " + box->text : std::string();
}

std::string Driver::dismissMessage() {
    // Read before the tap, which may close the box.
    std::string shown = message();
    if (!shown.empty()) tapText("OK");
    return shown;
}

bool Driver::logged(std::string_view part) const {
    // Lines are kept only with options.record; without it the answer is false.
    return std::ranges::any_of(
        logLines, [part](const std::string& line) { return line.find(part) != std::string::npos; });
}

std::vector<std::string> Driver::missingResources() const {
    return {files().unusable().begin(), files().unusable().end()};
}

bool Driver::screenshot(const std::string& path) {
    return engineRuntime->saveScreenshot(path);
}
