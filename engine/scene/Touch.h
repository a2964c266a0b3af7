#pragma once

#include <functional>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

/// One finger, or the mouse. Locations are in world space: design units from the bottom-left of the screen.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// Is offered each new touch in its turn, and hears the rest of those it claims. Any callback may be empty.
class TouchListener : public Ref {
public:
    /// True claims the touch. A listener without it claims every touch.
    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;
    /// The mouse wheel, positive away from the player. True keeps it from the listeners behind.
    std::function<bool(Vec2 location, float notches)> onWheel;

    /// A claimed touch is not offered to the listeners behind this one.
    bool swallows = false;
    /// Is offered a touch even when one of its node's descendants has swallowed it, as a scroll view must be.
    bool watchesDescendants = false;
    /// While false the listener hears nothing, not even the end of a touch that it claimed before.
    bool enabled = true;

    /// Ends the listener for good. Safe inside its own callback.
    void remove() { removed = true; }

private:
    friend class Node;
    friend class TouchDispatcher;

    Node* node = nullptr;
    int priority = 0;
    bool removed = false;
};

}  // namespace engine
