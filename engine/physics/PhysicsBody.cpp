/*
 * Owns a Chipmunk body with its shapes and keeps its position twice: `place` in the owner's
 * coordinates, and Chipmunk's finer one relative to the world's origin. moveInWorld() copies the
 * first to the second when the body is placed, halted or added to a world; finishStep() copies
 * back after a step. Without a world only `place` is kept up to date.
 */
#include "engine/physics/PhysicsBody.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include <algorithm>
#include <array>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// With a damping of 2, a step of 0.1 s keeps 0.8 of the velocity. A damping of 20 would give -1
// and turn the body round, hence the clamp to 0.
double dampingFactor(double seconds, float damping) {
    return std::clamp(1 - seconds * damping, 0.0, 1.0);
}

}  // namespace

std::unique_ptr<PhysicsBody> PhysicsBody::createCircle(float radius, float mass, PhysicsMaterial material) {
    return withCircle(cpBodyNew(mass, cpMomentForCircle(mass, 0, radius, cpvzero)), radius, material);
}

std::unique_ptr<PhysicsBody> PhysicsBody::createStaticCircle(float radius, PhysicsMaterial material) {
    return withCircle(cpBodyNewStatic(), radius, material);
}

std::unique_ptr<PhysicsBody> PhysicsBody::withCircle(cpBody* body, float radius, PhysicsMaterial material) {
    auto circle = std::make_unique<PhysicsBody>(body);
    circle->addShape(cpCircleShapeNew(body, radius, cpvzero), material);
    return circle;
}

std::unique_ptr<PhysicsBody> PhysicsBody::createEdgeBox(Size inside, float thickness,
                                                        PhysicsMaterial material) {
    auto box = std::make_unique<PhysicsBody>(cpBodyNewStatic());
    const double radius = thickness / 2.0;
    // The walls are centred half a thickness outside the rectangle: 100 wide inside and 20 thick
    // puts them at x = 60 and -60, with their inner faces at 50 and -50.
    const double x = inside.width / 2.0 + radius;
    const double y = inside.height / 2.0 + radius;
    // Listed round the box, so that each wall is the exact negative of the opposite one.
    const std::array<cpVect, 4> corners{{{-x, -y}, {x, -y}, {x, y}, {-x, y}}};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const cpVect next = corners[(i + 1) % corners.size()];
        box->addShape(cpSegmentShapeNew(box->body, corners[i], next, radius), material);
    }
    return box;
}

PhysicsBody::PhysicsBody(cpBody* body) : body(body) {
    // Contact and ray callbacks get from a shape back to this object through the user data, so its
    // address must not change.
    cpBodySetUserData(body, this);
}

PhysicsBody::~PhysicsBody() {
    // The shapes have to leave the space before they are freed.
    if (world) world->remove(*this);
    std::ranges::for_each(shapes, cpShapeFree);
    cpBodyFree(body);
}

void PhysicsBody::addShape(cpShape* shape, PhysicsMaterial material) {
    cpShapeSetElasticity(shape, material.restitution);
    cpShapeSetFriction(shape, material.friction);
    shapes.push_back(shape);
}

void PhysicsBody::setPosition(Vec2 value) {
    place = value;
    moveInWorld();
}

Vec2 PhysicsBody::velocity() const {
    return {static_cast<float>(body->v.x), static_cast<float>(body->v.y)};
}

void PhysicsBody::setVelocity(Vec2 value) {
    cpBodySetVelocity(body, {value.x, value.y});
}

void PhysicsBody::applyImpulse(Vec2 impulse) {
    cpBodyApplyImpulseAtWorldPoint(body, {impulse.x, impulse.y}, body->p);
}

void PhysicsBody::stop() {
    // The bias velocities are what Chipmunk uses to push overlapping bodies apart. Left in place,
    // they would still shift the body in the next step.
    body->v = body->v_bias = cpvzero;
    body->w = body->w_bias = 0;
    moveInWorld();
}

void PhysicsBody::setEnabled(bool enabled) {
    for (cpShape* shape : shapes) {
        cpShapeSetFilter(shape, enabled ? CP_SHAPE_FILTER_ALL : CP_SHAPE_FILTER_NONE);
    }
}

// Subtracted in double precision, where it is exact: where the world's origin lies must not change a
// simulation.
void PhysicsBody::moveInWorld() {
    if (!world) return;
    cpBodySetPosition(body, {place.x - static_cast<double>(world->origin.x),
                             place.y - static_cast<double>(world->origin.y)});
    // Moving a body leaves its shapes' bounds as they were, and a ray cast before the next step
    // would search the old place.
    std::ranges::for_each(shapes, cpShapeCacheBB);
}

// Runs for every body at every step, hence the fields in place of Chipmunk's accessors.
void PhysicsBody::finishStep(double seconds) {
    // Compares squares to spare the root. It stands before the return below so that static bodies
    // get their flag too.
    atRest = cpvlengthsq(body->v) <= kRestSpeed * kRestSpeed;
    // An inverse mass of 0 means a static body, whose `place` a step does not change.
    if (body->m_inv == 0) return;
    body->v = cpvmult(body->v, dampingFactor(seconds, linearDamping));
    body->w *= dampingFactor(seconds, angularDamping);
    place = {static_cast<float>(body->p.x + world->origin.x),
             static_cast<float>(body->p.y + world->origin.y)};
}

}  // namespace engine
