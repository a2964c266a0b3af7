#pragma once

#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

/// Keeps a piece's picture where its body is: placing the picture places the body, and after each step of the
/// table the picture follows the body.
class BodyLink : public engine::Component {
public:
    explicit BodyLink(engine::PhysicsBody& body) : linked(body) {}

    engine::PhysicsBody& body() const { return linked; }
    void follow() { placeNode(linked.position(), node()->rotation()); }

protected:
    void onNodePlaced() override { linked.setPosition(node()->position()); }

private:
    engine::PhysicsBody& linked;
};
