#pragma once

#include <functional>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/physics/PhysicsBody.h"

struct cpArbiter;
struct cpSpace;

namespace engine {

/// Any callback may be empty, and any may move, add or remove bodies and end the listener.
struct ContactListener {
    /// Two bodies have started to touch.
    std::function<void(PhysicsBody& a, PhysicsBody& b)> onBegin;
    /// At every step while they touch. False lets them pass through each other in this step.
    std::function<bool(PhysicsBody& a, PhysicsBody& b)> onPreSolve;
    /// They have parted. Not called for a body that has left the world.
    std::function<void(PhysicsBody& a, PhysicsBody& b)> onSeparate;
};

struct RayHit {
    PhysicsBody* body = nullptr;
    Vec2 point;
    Vec2 normal;
    /// From the ray's start.
    float distance = 0;
};

/// A plane without gravity that moves only when it is stepped. It knows nothing of a scene: its owner says
/// which bodies are in it, and reads where they went. Points are in the owner's space, whose `origin` is the
/// world's own.
///
/// The same bodies, added in the same order, always play out alike, callbacks included. So does their image
/// turned through 180 degrees about `origin`, bit for bit.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Vec2 origin);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The body must outlive its stay, and may not end during a step. One added or removed during a step
    /// comes or goes after it.
    void add(PhysicsBody& body);
    void remove(PhysicsBody& body);

    void step(float seconds);
    /// A step whose contacts no listener and no watcher hears of: every two bodies that touch meet as solid.
    void stepUnheard(float seconds);
    /// Forgets every contact so far, met or parted, as if its bodies had just been added in the order that
    /// they came: what the world then does depends on where its bodies lie and how they move, and on nothing
    /// before. Not during a step.
    void forgetContacts();

    /// Replaces the listener, but not from one of its callbacks. It is dropped when `owner` ends.
    void setContactListener(const Lifetime& owner, ContactListener value);
    /// Also tells `onBegin` of every contact that starts, before the listener hears of it, until `owner`
    /// ends. For an onlooker such as a test: it must not change the world.
    void watchContacts(const Lifetime& owner,
                       std::function<void(const PhysicsBody& a, const PhysicsBody& b)> onBegin);

    /// The shapes on the ray, nearest first: those of every body in the world, but none in which the ray
    /// starts.
    std::vector<RayHit> rayCast(Vec2 from, Vec2 to) const;

private:
    friend class PhysicsBody;

    template <class Callback>
    bool report(const Callback& callback, const cpArbiter* contact) const;
    void reportPartings();
    void tellWatchers(const cpArbiter* contact);
    void updateMembership(PhysicsBody& body);
    void enterSpace(PhysicsBody& body);
    void leaveSpace(PhysicsBody& body);

    const Vec2 origin;
    cpSpace* space;
    std::vector<PhysicsBody*> bodies;
    // Those that came or went during a step, when Chipmunk cannot be told.
    std::vector<PhysicsBody*> deferred;
    // Oldest first.
    std::vector<cpArbiter*> contacts;
    ContactListener listener;
    Lifetime::Watch listenerOwner;
    struct Watcher {
        Lifetime::Watch owner;
        std::function<void(const PhysicsBody& a, const PhysicsBody& b)> onBegin;
    };
    std::vector<Watcher> watchers;
    bool stepping = false;
    bool unheard = false;
};

}  // namespace engine
