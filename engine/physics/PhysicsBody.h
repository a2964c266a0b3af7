#pragma once

#include <vector>

#include "engine/scene/Component.h"

struct cpBody;
struct cpShape;

namespace engine {

class PhysicsWorld;

/// When two bodies meet, their restitutions are multiplied, and so are their frictions.
struct PhysicsMaterial {
    float restitution = 0.5f;
    float friction = 0.5f;
};

/// A rigid body centred on its node's position; attach it with Node::setComponent(). It is in the world of a
/// PhysicsScene for as long as the node is on that stage. The body moves the node, and placing the node moves
/// the body at once. The node's ancestors must not be scaled, rotated or moved meanwhile.
///
/// Lengths are in design units, times in seconds.
class PhysicsBody : public Component {
public:
    /// Up to this speed a body counts as at rest.
    static constexpr double kRestSpeed = 0.5;

    static PhysicsBody* createCircle(float radius, float mass, PhysicsMaterial material = {});
    static PhysicsBody* createStaticCircle(float radius, PhysicsMaterial material = {});
    /// Four static walls around an empty rectangle. To hold a body in, they must be more than twice as thick
    /// as it travels in one step.
    static PhysicsBody* createEdgeBox(Size inside, float thickness, PhysicsMaterial material = {});

    /// For the factories above. Takes the body over.
    explicit PhysicsBody(cpBody* body);
    ~PhysicsBody() override;

    Vec2 velocity() const;
    void setVelocity(Vec2 value);
    void applyImpulse(Vec2 impulse);
    /// Halts the body exactly on its node's position, forgetting the finer one that it has worked out.
    void stop();

    /// A body that is not enabled touches nothing, and rays pass through it.
    void setEnabled(bool enabled);

    /// After a step of dt, the velocities are multiplied by 1 - dt * damping, or by 0 when that is less.
    float linearDamping = 0;
    float angularDamping = 0;

    /// Set by every step, from the speed before damping. False until the first.
    bool atRest = false;

protected:
    void onEnter() override;
    void onExit() override;
    void onNodePlaced() override;

private:
    friend class PhysicsWorld;

    static PhysicsBody* withCircle(cpBody* body, float radius, PhysicsMaterial material);
    void addShape(cpShape* shape, PhysicsMaterial material);
    void finishStep(double seconds);

    cpBody* body;
    std::vector<cpShape*> shapes;
    PhysicsWorld* world = nullptr;
    // Where the origin of the parent node lies in the world's own coordinates.
    double parentX = 0;
    double parentY = 0;
};

}  // namespace engine
