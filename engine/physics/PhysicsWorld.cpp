/*
 * Steps a Chipmunk space and passes its contacts on to the listener and the watchers. add() and
 * remove() set `body.world` at once, while updateMembership() brings the space into line, either
 * immediately or, during a step, from `deferred` once the step is over. In between, `body.world`
 * is what counts, so callbacks and rays check it. `contacts` records what has begun, so that
 * partings can be reported in that order.
 */
#include "engine/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include <algorithm>
#include <type_traits>
#include <utility>

#include "engine/physics/OrderedBroadPhase.h"

namespace engine {
namespace {

PhysicsBody& bodyOf(const cpShape* shape) {
    return *static_cast<PhysicsBody*>(shape->body->userData);
}

Vec2 toVec2(cpVect point) {
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

}  // namespace

// Answers whether the two bodies are to collide.
template <class Callback>
bool PhysicsWorld::report(const Callback& callback, const cpArbiter* contact) const {
    PhysicsBody& a = bodyOf(contact->a);
    PhysicsBody& b = bodyOf(contact->b);
    // A body removed during the step is still in Chipmunk's space. False makes it pass through
    // others, and since this test precedes the next, that holds in an unheard step as well.
    if (a.world != this || b.world != this) return false;
    if (!callback || listenerOwner.ended() || unheard) return true;
    // Only a callback that returns a value can decide about the collision; after the others the
    // answer is true.
    if constexpr (std::is_void_v<typename Callback::result_type>) {
        callback(a, b);
        return true;
    } else {
        return callback(a, b);
    }
}

PhysicsWorld::PhysicsWorld(Vec2 origin) : origin(origin), space(cpSpaceNew()) {
    useOrderedBroadPhase(space);

    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(space);
    handler->userData = this;
    handler->beginFunc = [](cpArbiter* contact, cpSpace*, void* data) -> cpBool {
        auto* world = static_cast<PhysicsWorld*>(data);
        // Recorded in unheard steps too, so a contact that began in one can still be reported as
        // parted by a later step().
        world->contacts.push_back(contact);
        world->tellWatchers(contact);
        world->report(world->listener.onBegin, contact);
        // False would make Chipmunk ignore the contact until the shapes part. Whether they collide
        // is left to onPreSolve, step by step.
        return cpTrue;
    };
    handler->preSolveFunc = [](cpArbiter* contact, cpSpace*, void* data) -> cpBool {
        auto* world = static_cast<PhysicsWorld*>(data);
        return world->report(world->listener.onPreSolve, contact);
    };
    handler->separateFunc = [](cpArbiter* contact, cpSpace*, void* data) {
        auto* world = static_cast<PhysicsWorld*>(data);
        if (world->stepping) {
            world->reportPartings();
        } else {
            std::erase(world->contacts, contact);
        }
    };
}

PhysicsWorld::~PhysicsWorld() {
    // remove() shortens `bodies` and clears each body's world, so that a body ending later does
    // not call on this one. cpSpaceFree() does not free the bodies and shapes, which have their
    // own owner.
    while (!bodies.empty()) {
        remove(*bodies.back());
    }
    cpSpaceFree(space);
}

void PhysicsWorld::add(PhysicsBody& body) {
    if (body.world == this) return;
    if (body.world) body.world->remove(body);
    // Must be set before moveInWorld(), which needs the world's origin and does nothing without a
    // world.
    body.world = this;
    body.moveInWorld();
    updateMembership(body);
}

void PhysicsWorld::remove(PhysicsBody& body) {
    if (body.world != this) return;
    body.world = nullptr;
    updateMembership(body);
}

void PhysicsWorld::stepUnheard(float seconds) {
    unheard = true;
    step(seconds);
    unheard = false;
}

// Chipmunk drops a body's contacts with its shapes. Added again in the order that they came, the shapes are
// found in pairs as before.
void PhysicsWorld::forgetContacts() {
    // Calls leaveSpace() and enterSpace() directly, because updateMembership() would alter the
    // list that is being walked.
    for (PhysicsBody* body : bodies) {
        leaveSpace(*body);
    }
    for (PhysicsBody* body : bodies) {
        enterSpace(*body);
    }
    contacts.clear();
}

void PhysicsWorld::step(float seconds) {
    stepping = true;
    cpSpaceStep(space, seconds);
    stepping = false;

    // `stepping` is already false here, or updateMembership() would only defer the bodies again.
    // Bodies that join now also go through finishStep() below; those that leave do not.
    for (PhysicsBody* body : std::exchange(deferred, {})) {
        updateMembership(*body);
    }
    for (PhysicsBody* body : bodies) {
        body->finishStep(seconds);
    }
}

// Chipmunk reports the partings of a step in the order of the shapes' addresses, which differs from run to
// run. So the first report stands for them all.
void PhysicsWorld::reportPartings() {
    for (auto contact = contacts.begin(); contact != contacts.end();) {
        // Chipmunk stamps a contact in each step in which the shapes touch, so an older stamp
        // means that they have parted. Erasing it keeps later calls in the same step from
        // reporting it twice. Callbacks cannot disturb the loop, since removals wait for the end
        // of the step.
        if ((*contact)->stamp == space->stamp) {
            ++contact;
        } else {
            report(listener.onSeparate, *contact);
            contact = contacts.erase(contact);
        }
    }
}

void PhysicsWorld::setContactListener(const Lifetime& owner, ContactListener value) {
    listener = std::move(value);
    listenerOwner = owner.watch();
}

void PhysicsWorld::watchContacts(const Lifetime& owner,
                                 std::function<void(const PhysicsBody& a, const PhysicsBody& b)> onBegin) {
    watchers.push_back({owner.watch(), std::move(onBegin)});
}

void PhysicsWorld::tellWatchers(const cpArbiter* contact) {
    if (unheard) return;
    // Clears out ended watchers before the loop, so that no callback outlives its owner from one
    // contact to the next.
    std::erase_if(watchers, [](const Watcher& watcher) { return watcher.owner.ended(); });
    const PhysicsBody& a = bodyOf(contact->a);
    const PhysicsBody& b = bodyOf(contact->b);
    if (a.world != this || b.world != this) return;
    for (const Watcher& watcher : watchers) {
        watcher.onBegin(a, b);
    }
}

std::vector<RayHit> PhysicsWorld::rayCast(Vec2 from, Vec2 to) const {
    struct Cast {
        Vec2 origin;
        float length;
        std::vector<RayHit> hits;
    } cast{origin, (to - from).length(), {}};

    const auto collect = [](cpShape* shape, cpVect point, cpVect normal, cpFloat fraction, void* data) {
        auto& cast = *static_cast<Cast*>(data);
        // Fraction 0 means that the ray starts inside the shape. A body without a world was
        // removed during the current step and is not yet out of the space.
        if (fraction == 0 || !bodyOf(shape).world) return;
        cast.hits.push_back({&bodyOf(shape), toVec2(point) + cast.origin, toVec2(normal),
                             static_cast<float>(fraction * cast.length)});
    };
    const cpVect shift{origin.x, origin.y};
    // The ray is shifted into the space's coordinates, and `collect` shifts the points back. A
    // fraction of 0.25 on a ray 200 long becomes a distance of 50.
    cpSpaceSegmentQuery(space, cpvsub({from.x, from.y}, shift), cpvsub({to.x, to.y}, shift), 0,
                        CP_SHAPE_FILTER_ALL, collect, &cast);
    // Hits arrive in the order in which the shapes were added, not by distance.
    std::ranges::sort(cast.hits, {}, &RayHit::distance);
    return std::move(cast.hits);
}

void PhysicsWorld::updateMembership(PhysicsBody& body) {
    if (stepping) {
        deferred.push_back(&body);
        return;
    }
    const bool wanted = body.world == this;
    // Makes repeated entries harmless: a body removed and added again in one step is deferred
    // twice, but is wanted and present both times, and keeps its place in the order.
    if (wanted == (cpBodyGetSpace(body.body) == space)) return;

    if (wanted) {
        enterSpace(body);
        bodies.push_back(&body);
    } else {
        leaveSpace(body);
        std::erase(bodies, &body);
    }
}

void PhysicsWorld::enterSpace(PhysicsBody& body) {
    cpSpaceAddBody(space, body.body);
    for (cpShape* shape : body.shapes) {
        cpSpaceAddShape(space, shape);
    }
}

// Outside a step Chipmunk calls off the body's contacts, which is no parting to report.
void PhysicsWorld::leaveSpace(PhysicsBody& body) {
    for (cpShape* shape : body.shapes) {
        cpSpaceRemoveShape(space, shape);
    }
    cpSpaceRemoveBody(space, body.body);
}

}  // namespace engine
