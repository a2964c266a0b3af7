#include "Match/Stroke/RollingStroke.h"

#include "App/Commons.h"
#include "App/Resources.h"
#include "Match/Board/Table.h"
#include "carrom/aim/StrokeCorrection.h"
#include "carrom/rules/Rules.h"
#include "engine/core/Log.h"

using namespace engine;

RollingStroke::RollingStroke(Delegate& delegate, Table& table, Turns& turns)
    : delegate(delegate), table(table), turns(turns) {}

ContactListener RollingStroke::contactListener() {
    const auto colliders = [](const PhysicsBody& body) { return TablePhysics::colliderOf(body); };
    return {
        .onBegin = [this](PhysicsBody& a, PhysicsBody& b) { onContactBegin(a, b); },
        .onPreSolve = [this, colliders](
                          PhysicsBody& a,
                          PhysicsBody& b) { return onContactPreSolve(colliders(a), colliders(b)); },
        .onSeparate = [this, colliders](PhysicsBody& a,
                                        PhysicsBody& b) { onContactSeperate(colliders(a), colliders(b)); }};
}

void RollingStroke::start(Vec2 impulse, const AimPrediction& predicted) {
    prediction = predicted;
    prediction.strikerAngleIndex = prediction.targetAngleIndex = 0;
    firstContactPending = true;
    shotMoving = true;

    PhysicsBody& body = table.striker().body();
    body.applyImpulse(impulse);
    // The body has not been stepped yet, so without this the stroke would look finished.
    body.atRest = false;
}

void RollingStroke::onContactBegin(const PhysicsBody& a, const PhysicsBody& b) {
    if (!shotMoving) return;
    const Collider first = TablePhysics::colliderOf(a);
    const Collider second = TablePhysics::colliderOf(b);
    if (first.isPocket()) return dropIntoPocket(second, TablePhysics::pocketOf(a));
    if (second.isPocket()) return dropIntoPocket(first, TablePhysics::pocketOf(b));

    Commons::playSound(sounds::kDiscHit);
    const Collider touched = first.isStriker() ? second : first;
    if ((first.isStriker() || second.isStriker()) && touched.isDisk() &&
        std::exchange(firstContactPending, false)) {
        Rules::checkForFirstContactRule(turns.currentPlayer(), touched.disk);
    }
}

void RollingStroke::dropIntoPocket(Collider piece, int pocket) {
    log("is one pocket");
    if (isDiskPotted(pocket, piece)) delegate.onDiskPotted();
}

bool RollingStroke::isDiskPotted(int pocket, Collider piece) {
    Commons::playSound(sounds::kPotted);
    if (piece.isStriker()) {
        potStriker();
        return false;
    }
    table.potDisk(table.disk(piece.disk.id), pocket);
    Rules::diskPotted(turns.currentPlayer(), turns.otherPlayer(), piece.disk);
    return true;
}

void RollingStroke::potStriker() {
    table.striker().pot();
    Rules::strikerPotted(turns.currentPlayer());
}

// The pockets are hidden, and so is a piece that has dropped into one in this very step.
bool RollingStroke::onContactPreSolve(Collider a, Collider b) {
    Striker& striker = table.striker();
    if (striker.placingFactor != 0 && (a.isStriker() || b.isStriker())) {
        striker.setFaint(true);
        return false;
    }
    return table.isSolid(a) && table.isSolid(b);
}

void RollingStroke::onContactSeperate(Collider a, Collider b) {
    table.striker().setFaint(false);
    if (!shotMoving) return;
    const auto correction = StrokeCorrection::take(prediction, a, b);
    if (!correction) return;

    PhysicsBody& body = table.pieceOf(correction->piece).body();
    Vec2 velocity = correction->applyTo(body.velocity());
    delegate.adjustVelocityIfNeeded(velocity.x, velocity.y);
    body.setVelocity(velocity);
}
