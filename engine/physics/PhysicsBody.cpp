#include "engine/physics/PhysicsBody.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include <algorithm>
#include <array>
#include <numbers>

#include "engine/physics/PhysicsScene.h"

namespace engine {
namespace {

constexpr double kClockwiseDegreesPerRadian = -180 / std::numbers::pi;

double dampingFactor(double seconds, float damping) {
    return std::clamp(1 - seconds * damping, 0.0, 1.0);
}

}  // namespace

PhysicsBody* PhysicsBody::createCircle(float radius, float mass, PhysicsMaterial material) {
    return withCircle(cpBodyNew(mass, cpMomentForCircle(mass, 0, radius, cpvzero)), radius, material);
}

PhysicsBody* PhysicsBody::createStaticCircle(float radius, PhysicsMaterial material) {
    return withCircle(cpBodyNewStatic(), radius, material);
}

PhysicsBody* PhysicsBody::withCircle(cpBody* body, float radius, PhysicsMaterial material) {
    auto* circle = make<PhysicsBody>(body);
    circle->addShape(cpCircleShapeNew(body, radius, cpvzero), material);
    return circle;
}

PhysicsBody* PhysicsBody::createEdgeBox(Size inside, float thickness, PhysicsMaterial material) {
    auto* box = make<PhysicsBody>(cpBodyNewStatic());
    const double radius = thickness / 2.0;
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
    cpBodySetUserData(body, this);
}

PhysicsBody::~PhysicsBody() {
    std::ranges::for_each(shapes, cpShapeFree);
    cpBodyFree(body);
}

void PhysicsBody::addShape(cpShape* shape, PhysicsMaterial material) {
    cpShapeSetElasticity(shape, material.restitution);
    cpShapeSetFriction(shape, material.friction);
    shapes.push_back(shape);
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
    body->v = body->v_bias = cpvzero;
    body->w = body->w_bias = 0;
    onNodePlaced();
}

void PhysicsBody::setEnabled(bool enabled) {
    for (cpShape* shape : shapes) {
        cpShapeSetFilter(shape, enabled ? CP_SHAPE_FILTER_ALL : CP_SHAPE_FILTER_NONE);
    }
}

void PhysicsBody::onEnter() {
    Node* root = node();
    while (root->parent()) {
        root = root->parent();
    }
    if (auto* scene = dynamic_cast<PhysicsScene*>(root)) {
        world = &scene->physicsWorld();
        onNodePlaced();
        world->updateMembership(this);
    }
}

void PhysicsBody::onExit() {
    if (world) std::exchange(world, nullptr)->updateMembership(this);
}

void PhysicsBody::onNodePlaced() {
    if (!world) return;
    // Summed in double precision, where it is exact: the size of the screen must not change a simulation.
    parentX = -world->origin.x;
    parentY = -world->origin.y;
    for (const Node* ancestor = node()->parent(); ancestor; ancestor = ancestor->parent()) {
        const Vec2 anchor = ancestor->pointAt(ancestor->anchor().x, ancestor->anchor().y);
        parentX += static_cast<double>(ancestor->x()) - anchor.x;
        parentY += static_cast<double>(ancestor->y()) - anchor.y;
    }
    cpBodySetPosition(body, {parentX + node()->x(), parentY + node()->y()});
    cpBodySetAngle(body, node()->rotation() / kClockwiseDegreesPerRadian);
    std::ranges::for_each(shapes, cpShapeCacheBB);
}

// Runs for every body at every step, hence the fields in place of Chipmunk's accessors.
void PhysicsBody::finishStep(double seconds) {
    atRest = cpvlengthsq(body->v) <= kRestSpeed * kRestSpeed;
    if (body->m_inv == 0) return;
    body->v = cpvmult(body->v, dampingFactor(seconds, linearDamping));
    body->w *= dampingFactor(seconds, angularDamping);
    placeNode({static_cast<float>(body->p.x - parentX), static_cast<float>(body->p.y - parentY)},
              static_cast<float>(body->a * kClockwiseDegreesPerRadian));
}

}  // namespace engine
