#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

/// Something that rides on a node and follows it on and off the stage, such as a physics body.
class Component : public Ref {
public:
    /// Null until Node::setComponent(), and again once the node is gone.
    Node* node() const { return owner; }

protected:
    virtual void onEnter() {}
    virtual void onExit() {}
    /// The node was given another position or rotation by anything but placeNode().
    virtual void onNodePlaced() {}

    void placeNode(Vec2 position, float rotation);

private:
    friend class Node;

    Node* owner = nullptr;
};

}  // namespace engine
