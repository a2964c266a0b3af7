#include "engine/runtime/Runtime.h"

#include "engine/core/Service.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Files.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Window.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

/// How far a corner may move, in design units, before the screen is drawn again: until then no eye sees it.
constexpr float kUnseenShift = 1.0f / 64;

}  // namespace

Runtime::Runtime(Application& application, LaunchOptions launchOptions)
    : application(application), options(std::move(launchOptions)) {
    files().setRoot(options.assetFolder);
    settings().open(options.settingsFile);
    director().setFrameSize(options.windowSize);
}

Runtime::~Runtime() {
    canvas.reset({});
    shown.reset({});
    director().shutDown();
    settings().flush();
    // Before the window goes: the services still hold its textures.
    shutDownServices();
}

bool Runtime::openWindow() {
    if (!window) window = Window::open(application.surfaceAttributes(), options.windowSize);
    return window != nullptr;
}

bool Runtime::launch() {
    if (!application.onLaunch()) return false;
    // Only now are the search paths known.
    const std::optional<std::string> icon = files().find(application.surfaceAttributes().icon);
    if (window && icon) window->setIcon(*icon);
    director().applySceneChange();
    return true;
}

bool Runtime::pollInput() {
    return !window || window->pollEvents(application);
}

void Runtime::update(float seconds) {
    wallClock().advance(seconds);
    director().applySceneChange();
    if (options.onFrame) options.onFrame();
    director().applySceneChange();
    http().poll();
    director().applySceneChange();
    director().advance(seconds);
    director().applySceneChange();
    settings().flush();
    drainAutoreleasePool();
}

bool Runtime::draw() {
    if (!window || window->isMinimised()) return false;
    const bool mustShow = window->hasLostPicture();
    if (!mustShow && drawnRevision == director().revision()) return false;
    drawnRevision = director().revision();
    director().draw(canvas);
    // Pieces that have come to rest still creep by a thousandth of a pixel a frame.
    if (!mustShow && canvas.looksLike(shown, kUnseenShift)) return false;
    window->show(canvas);
    std::swap(canvas, shown);
    ++drawn;
    return true;
}

std::size_t Runtime::stillBatches() const {
    return window ? window->stillBatches() : 0;
}

double Runtime::drawnShare() const {
    return window ? window->drawnShare() : 0;
}

void Runtime::invalidate() {
    drawnRevision.reset();
    shown.reset({});
}

bool Runtime::saveScreenshot(const std::string& path) {
    if (!openWindow()) return false;
    director().draw(canvas);
    return window->save(canvas, path);
}

}  // namespace engine
