#pragma once

#include <cstdint>
#include <functional>
#include <list>

#include "engine/scene/Keyboard.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine {

/// Holds the running scene and moves it on, frame by frame.
class Director {
public:
    /// The design height always fills the window; the visible width follows the window's shape at launch.
    void setDesignResolution(Size design);
    /// The shape of the screen. Only its proportions count. The runtime sets it before the launch.
    void setFrameSize(Size frame);
    /// In design units.
    Size visibleSize() const;

    /// The shortest time between two frames, in seconds.
    float frameInterval() const { return interval; }
    void setFrameInterval(float seconds) { interval = seconds; }
    /// The seconds that the frames have advanced so far: the time that schedules and actions count.
    double time() const { return elapsed; }

    /// The new scene takes over as soon as the current callback has returned to the frame loop. From this
    /// call on the old one gets no touches and its actions and schedules rest; it is destroyed before the new
    /// one enters. Null changes nothing, not even a change already asked for.
    void replaceScene(Scene* scene);
    /// Null before the first scene.
    Scene* runningScene() const { return running; }
    bool isChangingScene() const { return next != nullptr; }

    /// Lies over every scene and outlives them. Its listeners come before all others.
    Node& overlay();

    TouchDispatcher& touches() { return dispatcher; }

    /// For what is in no scene: calls back at the start of every frame until `owner` ends.
    void scheduleEveryFrame(const Lifetime& owner, std::function<void(float)> callback);

    /// The previous target hears onFocusLost(). A target must give the focus up before it is destroyed.
    void setKeyboardFocus(KeyboardTarget* target);
    KeyboardTarget* keyboardFocus() const { return focus; }

    /// Rises whenever the screen may come to show something else: a node on the stage changes its look, the
    /// scene changes, or the window loses its picture. While it stands still the frame loop draws nothing,
    /// and the screen goes on showing the last frame.
    std::uint64_t revision() const { return changes; }
    void markDirty() { ++changes; }

    // --- For the frame loop ---

    void applySceneChange();
    void advance(float seconds);
    void draw(Canvas& canvas);
    void shutDown();

private:
    struct FrameCallback {
        Lifetime::Watch owner;
        std::function<void(float)> callback;
    };

    void advanceTree(Node& root, float seconds);
    double elapsed = 0;
    static void collectTimed(Node& node, std::vector<RefPtr<Node>>& nodes);
    static void retire(Node* root);

    Size designSize{1920, 1080};
    Size frameSize{1920, 1080};
    float interval = 1.0f / 60;
    RefPtr<Scene> running;
    RefPtr<Scene> next;
    RefPtr<Node> overlayRoot;
    TouchDispatcher dispatcher;
    std::list<FrameCallback> frameCallbacks;
    KeyboardTarget* focus = nullptr;
    std::uint64_t changes = 0;
};

Director& director();

/// Short for director().visibleSize().
Size visibleSize();

}  // namespace engine
