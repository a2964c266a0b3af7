#pragma once

#include <memory>
#include <vector>

#include "engine/core/Geometry.h"

struct cpBody;
struct cpShape;

namespace engine {

class PhysicsWorld;

/// When two bodies meet, their restitutions are multiplied, and so are their frictions.
struct PhysicsMaterial {
    float restitution = 0.5f;
    float friction = 0.5f;
};

/// A rigid body, which moves while it is in a PhysicsWorld. Its position is kept in single precision, as a
/// picture's is, beside the finer one that the world works with; placing the body forgets the finer one.
///
/// Lengths are in the world's units, times in seconds.
class PhysicsBody {
public:
    /// Up to this speed a body counts as at rest.
    static constexpr double kRestSpeed = 0.5;

    static std::unique_ptr<PhysicsBody> createCircle(float radius, float mass, PhysicsMaterial material = {});
    static std::unique_ptr<PhysicsBody> createStaticCircle(float radius, PhysicsMaterial material = {});
    /// Four static walls around an empty rectangle. To hold a body in, they must be more than twice as thick
    /// as it travels in one step.
    static std::unique_ptr<PhysicsBody> createEdgeBox(Size inside, float thickness,
                                                      PhysicsMaterial material = {});

    /// For the factories above. Takes the body over.
    explicit PhysicsBody(cpBody* body);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    /// As of the last step, or as placed since.
    Vec2 position() const { return place; }
    void setPosition(Vec2 value);
    Vec2 velocity() const;
    void setVelocity(Vec2 value);
    void applyImpulse(Vec2 impulse);
    /// Halts the body exactly on position(), forgetting the finer one that it has worked out.
    void stop();

    /// A body that is not enabled touches nothing, and rays pass through it.
    void setEnabled(bool enabled);

    /// After a step of dt, the velocities are multiplied by 1 - dt * damping, or by 0 when that is less.
    float linearDamping = 0;
    float angularDamping = 0;

    /// Set by every step, from the speed before damping. False until the first.
    bool atRest = false;

    /// Whatever its owner knows it by.
    int tag = 0;

private:
    friend class PhysicsWorld;

    static std::unique_ptr<PhysicsBody> withCircle(cpBody* body, float radius, PhysicsMaterial material);
    void addShape(cpShape* shape, PhysicsMaterial material);
    void moveInWorld();
    void finishStep(double seconds);

    cpBody* body;
    std::vector<cpShape*> shapes;
    PhysicsWorld* world = nullptr;
    Vec2 place;
};

}  // namespace engine
