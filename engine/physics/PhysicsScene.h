#pragma once

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

/// A scene whose nodes can carry a PhysicsBody. The world's origin is the centre of the screen.
class PhysicsScene : public Scene {
public:
    PhysicsWorld& physicsWorld() { return world; }

private:
    PhysicsWorld world{centre()};
};

}  // namespace engine
