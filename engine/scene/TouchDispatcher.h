#pragma once

#include <vector>

#include "engine/scene/Touch.h"

namespace engine {

/// Offers a touch to the listeners of the director's overlay, then to those of fixed priority, then to those
/// of the running scene. Among nodes, what is drawn last comes first; hidden and paused nodes are passed
/// over.
class TouchDispatcher {
public:
    /// A listener that belongs to no node and lasts until its remove(). Lower priorities come first.
    TouchListener* addListener(int priority);

    void dispatch(TouchPhase phase, int id, Vec2 location);
    void dispatchWheel(Vec2 location, float notches);

    /// Takes the touch away from the listeners of everything below `ancestor`; they hear it as cancelled.
    void cancelForDescendants(int id, const Node& ancestor);
    void cancelAll();

private:
    struct ActiveTouch {
        Touch touch;
        std::vector<RefPtr<TouchListener>> claimants;
    };

    void begin(int id, Vec2 location);
    ActiveTouch* find(int id);
    std::vector<RefPtr<TouchListener>> listenersInOrder();
    static void collect(Node& node, std::vector<RefPtr<TouchListener>>& listeners);
    static bool hears(const TouchListener& listener);
    static void deliver(TouchPhase phase, const Touch& touch, const TouchListener& listener);

    std::vector<RefPtr<TouchListener>> fixedListeners;
    std::vector<ActiveTouch> activeTouches;
};

}  // namespace engine
