/*
 * Routes each touch from its start to its end. begin() offers a new touch from front to back and
 * records who claims it; later phases go through dispatch() to those claimants alone. Listeners
 * are gathered afresh for each new touch and wheel turn, and the loops walk copies that hold
 * references, so callbacks may remove listeners or cancel touches midway.
 */
#include "engine/scene/TouchDispatcher.h"

#include <algorithm>

#include "engine/scene/Director.h"

namespace engine {

TouchListener* TouchDispatcher::addListener(int priority) {
    // Removed listeners stay in this list until the next addition; meanwhile their flag keeps them
    // silent.
    std::erase_if(fixedListeners, [](const TouchListener* listener) { return listener->removed; });
    auto* listener = make<TouchListener>();
    listener->priority = priority;
    // Goes behind its equals, so among equal priorities the one added first is asked first.
    const auto place = std::ranges::upper_bound(fixedListeners, priority, {},
                                                [](const TouchListener* other) { return other->priority; });
    fixedListeners.emplace(place, listener);
    return listener;
}

void TouchDispatcher::dispatch(TouchPhase phase, int id, Vec2 location) {
    if (phase == TouchPhase::Began) {
        // If the id is still active, its old touch is cancelled first, so that claims from two
        // presses do not mix.
        dispatch(TouchPhase::Cancelled, id, location);
        begin(id, location);
        return;
    }
    ActiveTouch* active = find(id);
    if (!active) return;
    // A cancellation keeps the last known location, as cancelAll() has none to give.
    if (phase != TouchPhase::Cancelled) {
        active->touch.previousLocation = std::exchange(active->touch.location, location);
    }

    // The callbacks may take the touch away from later claimants, so each is looked up afresh.
    const Touch touch = active->touch;
    for (const RefPtr<TouchListener>& listener : std::vector(active->claimants)) {
        // A callback may also begin or end touches, which can move the vector's storage and leave
        // the earlier pointer dangling.
        active = find(id);
        if (!active ||
            std::ranges::count(active->claimants, listener.get(), &RefPtr<TouchListener>::get) == 0)
            continue;
        // The claim goes before the final callback, so a cancellation made inside that callback
        // cannot reach the same listener again.
        if (phase != TouchPhase::Moved) std::erase(active->claimants, listener.get());
        deliver(phase, touch, *listener);
    }
    if (phase != TouchPhase::Moved) {
        std::erase_if(activeTouches, [id](const ActiveTouch& other) { return other.touch.id == id; });
    }
}

void TouchDispatcher::begin(int id, Vec2 location) {
    const Touch touch{id, location, location, location};
    // Recorded before anyone is asked, so that a cancellation from within onBegan finds the touch.
    activeTouches.push_back({touch, {}});

    bool swallowed = false;
    RefPtr<Node> swallower;
    for (const RefPtr<TouchListener>& listener : listenersInOrder()) {
        if (!hears(*listener)) continue;
        const RefPtr<Node> node = listener->node;
        // Behind a swallower, only a watching ancestor of its node is still asked. A scroll view
        // thus shares the touch with a button inside it and can take it over later through
        // cancelForDescendants(). A swallower without a node shuts out everything behind it.
        if (swallowed &&
            !(listener->watchesDescendants && node && swallower && swallower->isDescendantOf(*node))) {
            continue;
        }
        if (listener->onBegan && !listener->onBegan(touch)) continue;

        // onBegan may have cancelled this very touch; the claim is then not recorded.
        if (ActiveTouch* active = find(id)) active->claimants.push_back(listener);
        // Only the first swallower is remembered; a watching ancestor that swallows too does not
        // replace it.
        if (listener->swallows && !std::exchange(swallowed, true)) swallower = node;
    }
}

void TouchDispatcher::dispatchWheel(Vec2 location, float notches) {
    for (const RefPtr<TouchListener>& listener : listenersInOrder()) {
        if (!hears(*listener)) continue;
        // Such a listener claims every touch offered to it, so it holds back the wheel as well,
        // even without onWheel.
        const bool modal = listener->swallows && !listener->onBegan;
        if ((listener->onWheel && listener->onWheel(location, notches)) || modal) return;
    }
}

void TouchDispatcher::cancelForDescendants(int id, const Node& ancestor) {
    ActiveTouch* active = find(id);
    if (!active) return;
    const Touch touch = active->touch;
    std::vector<RefPtr<TouchListener>> cancelled;
    // All claims are withdrawn before any callback runs, since a callback may change activeTouches
    // and invalidate `active`.
    std::erase_if(active->claimants, [&](const RefPtr<TouchListener>& listener) {
        const bool below = !listener->removed && listener->node && listener->node->isDescendantOf(ancestor);
        if (below) cancelled.push_back(listener);
        return below;
    });
    for (const TouchListener* listener : cancelled)
        deliver(TouchPhase::Cancelled, touch, *listener);
}

void TouchDispatcher::cancelAll() {
    while (!activeTouches.empty())
        dispatch(TouchPhase::Cancelled, activeTouches.back().touch.id, {});
}

TouchDispatcher::ActiveTouch* TouchDispatcher::find(int id) {
    const auto active =
        std::ranges::find(activeTouches, id, [](const ActiveTouch& other) { return other.touch.id; });
    return active == activeTouches.end() ? nullptr : &*active;
}

std::vector<RefPtr<TouchListener>> TouchDispatcher::listenersInOrder() {
    // Front to back: the reverse of the drawing order.
    std::vector<RefPtr<TouchListener>> listeners;
    if (Scene* scene = director().runningScene()) collect(*scene, listeners);
    // The list is built back to front, so priorities go in from high to low. The final reverse
    // turns 5, 1 into 1, 5 and brings the overlay to the front.
    listeners.insert(listeners.end(), fixedListeners.rbegin(), fixedListeners.rend());
    collect(director().overlay(), listeners);
    std::ranges::reverse(listeners);
    return listeners;
}

void TouchDispatcher::collect(Node& root, std::vector<RefPtr<TouchListener>>& listeners) {
    for (const Node* node : root.inDrawingOrder(false)) {
        listeners.insert(listeners.end(), node->touchListeners.begin(), node->touchListeners.end());
    }
}

bool TouchDispatcher::hears(const TouchListener& listener) {
    if (listener.removed || !listener.enabled || director().isChangingScene()) return false;
    return !listener.node || (listener.node->isRunning() && !listener.node->isPaused());
}

// Moves and ends must pass the same test as a new touch. A claimant whose node is paused when the
// touch ends loses its claim without hearing of it.
void TouchDispatcher::deliver(TouchPhase phase, const Touch& touch, const TouchListener& listener) {
    // A cancellation only ever undoes a press, so it also reaches what is on its way off the stage.
    if (phase == TouchPhase::Cancelled ? listener.removed || !listener.enabled : !hears(listener)) return;
    const auto& callback = phase == TouchPhase::Moved   ? listener.onMoved
                           : phase == TouchPhase::Ended ? listener.onEnded
                                                        : listener.onCancelled;
    if (callback) callback(touch);
}

}  // namespace engine
