/*
 * Holds the running scene, the one waiting to replace it, and an overlay that outlives scene
 * changes. A request for a scene is only noted; applySceneChange() carries it out. Each advance()
 * runs the frame callbacks, then the timelines of the scene and of the overlay, and draw() puts
 * the overlay on top.
 */
#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/core/Service.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Timeline.h"

namespace engine {
namespace {

// Screens are laid out for shapes between these; any other window gets black bars.
constexpr float kNarrowestAspect = 4.0f / 3;
constexpr float kWidestAspect = 64.0f / 27;

bool mayRun(const Node& node) {
    return node.isRunning() && !node.isPaused() && !director().isChangingScene();
}

}  // namespace

void Director::setDesignResolution(Size design) {
    designSize = design;
    markDirty();
}

void Director::setFrameSize(Size frame) {
    frameSize = frame;
    markDirty();
}

// The height is fixed and the width follows the window. With a design height of 720, a 1920 by
// 1080 frame gives 1280 by 720, and a square one is held at 960 by 720.
Size Director::visibleSize() const {
    const float aspect = std::clamp(frameSize.width / frameSize.height, kNarrowestAspect, kWidestAspect);
    return {std::round(designSize.height * aspect), designSize.height};
}

// The last request wins: a scene still waiting is cleaned up without having entered. Asking for
// the running scene does nothing, even while another waits.
void Director::replaceScene(Scene* scene) {
    if (!scene || scene == next || scene == running) return;
    if (next) {
        autorelease(next);
        next->cleanUp();
    }
    next = scene;
}

Node& Director::overlay() {
    if (!overlayRoot) {
        overlayRoot = make<Node>();
        overlayRoot->enterStage();
    }
    return *overlayRoot;
}

void Director::scheduleEveryFrame(const Lifetime& owner, std::function<void(float)> callback) {
    frameCallbacks.push_back({owner.watch(), std::move(callback)});
}

void Director::setKeyboardFocus(KeyboardTarget* target) {
    if (target == focus) return;
    // The focus changes before the old target hears of it, so a target that sets the focus in
    // reply is not overruled.
    if (KeyboardTarget* previous = std::exchange(focus, target)) previous->onFocusLost();
}

void Director::applySceneChange() {
    // A scene may ask for another as it enters.
    while (next) {
        dispatcher.cancelAll();
        if (running) retire(running);
        // Emptied before the scene enters, so that a request made while entering is kept for the
        // next turn of the loop.
        running = std::exchange(next, nullptr);
        // Lets go of the old scene before the new one enters; by now `running` is already the new
        // one.
        drainAutoreleasePool();
        running->enterStage();
        textures().trim();
        markDirty();
    }
}

void Director::advance(float seconds) {
    elapsed += seconds;
    frameCallbacks.remove_if([](const FrameCallback& entry) { return entry.owner.ended(); });
    for (const FrameCallback& entry : frameCallbacks) {
        // Checked again because an earlier callback in this loop may have ended this owner.
        if (!entry.owner.ended()) entry.callback(seconds);
    }
    if (running) advanceTree(*running, seconds);
    advanceTree(overlay(), seconds);
}

void Director::draw(Canvas& canvas) {
    canvas.reset(visibleSize());
    if (running) running->visit(canvas, {}, 1);
    overlay().visit(canvas, {}, 1);
}

void Director::shutDown() {
    dispatcher.cancelAll();
    if (running) retire(running);
    if (next) retire(next);
    if (overlayRoot) retire(overlayRoot);
    running = next = nullptr;
    overlayRoot = nullptr;
    drainAutoreleasePool();
}

// Lists the nodes before running anything, because actions may change the tree. The references
// keep removed nodes alive until the end, and nodes added meanwhile wait for the next call.
void Director::advanceTree(Node& root, float seconds) {
    std::vector<RefPtr<Node>> nodes;
    collectTimed(root, nodes);
    for (Node* node : nodes)
        node->timeline->advance(*node, seconds, mayRun);
}

void Director::collectTimed(Node& node, std::vector<RefPtr<Node>>& nodes) {
    if (node.timeline && !node.timeline->isEmpty()) nodes.emplace_back(&node);
    for (Node* child : node.children())
        collectTimed(*child, nodes);
}

void Director::retire(Node* root) {
    // The pool has the last word, so that no destructor runs while the director is between two scenes.
    autorelease(root);
    root->exitStage();
    root->cleanUp();
}

Director& director() {
    return service<Director>();
}

Size visibleSize() {
    return director().visibleSize();
}

}  // namespace engine
