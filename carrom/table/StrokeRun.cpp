/*
 * Turns the contacts of a running stroke into entries in the players' records and corrections of
 * velocity. start() arms the run and pushes the striker; from then until stop(), beginning
 * contacts report hits and drops, and ending contacts may pull a piece back to its predicted path.
 * The table, turns and listener are held by reference and must outlive the run.
 */
#include "carrom/table/StrokeRun.h"

#include <utility>

#include "carrom/aim/StrokeCorrection.h"
#include "carrom/rules/Rules.h"
#include "engine/core/Log.h"

using namespace engine;

StrokeRun::StrokeRun(TablePhysics& table, Turns& turns, Listener& listener)
    : table(table), turns(turns), listener(listener) {}

ContactListener StrokeRun::contactListener() {
    // The callbacks capture `this`, so the run must stay where it is for as long as they are
    // registered.
    return {.onBegin = [this](PhysicsBody& a, PhysicsBody& b) { onContactBegin(a, b); },
            .onPreSolve =
                [this](PhysicsBody& a, PhysicsBody& b) {
                    return isSolid(table, TablePhysics::colliderOf(a)) &&
                           isSolid(table, TablePhysics::colliderOf(b));
                },
            .onSeparate =
                [this](PhysicsBody& a, PhysicsBody& b) {
                    onContactSeparate(TablePhysics::colliderOf(a), TablePhysics::colliderOf(b));
                }};
}

bool StrokeRun::isSolid(const TablePhysics& table, Collider collider) {
    // Walls and pockets are answered before isPotted(), which is therefore never asked about them.
    if (collider.isWall()) return true;
    return !collider.isPocket() && !table.isPotted(collider);
}

void StrokeRun::start(Vec2 impulse, const AimPrediction& predicted) {
    prediction = predicted;
    // The run walks its own copy of the prediction from the beginning, wherever the caller's
    // indices stood.
    prediction.strikerAngleIndex = prediction.targetAngleIndex = 0;
    firstContactPending = true;
    shotMoving = true;

    PhysicsBody& body = table.striker();
    body.applyImpulse(impulse);
    // The body has not been stepped yet, so without this the stroke would look finished.
    body.atRest = false;
}

void StrokeRun::onContactBegin(const PhysicsBody& a, const PhysicsBody& b) {
    if (!shotMoving) return;
    const Collider first = TablePhysics::colliderOf(a);
    const Collider second = TablePhysics::colliderOf(b);
    // Either body may be the pocket. A drop returns here, so it is not also reported as a hit.
    if (first.isPocket()) return dropIntoPocket(second, TablePhysics::pocketOf(a));
    if (second.isPocket()) return dropIntoPocket(first, TablePhysics::pocketOf(b));

    listener.onHit();
    const Collider touched = first.isStriker() ? second : first;
    // The exchange comes last, so only a contact of striker and disc uses up the flag. A striker
    // that meets a cushion first still has its first disc to come.
    if ((first.isStriker() || second.isStriker()) && touched.isDisk() &&
        std::exchange(firstContactPending, false)) {
        Rules::checkForFirstContactRule(turns.currentPlayer(), touched.disk);
    }
}

void StrokeRun::dropIntoPocket(Collider piece, int pocket) {
    log("is one pocket");
    // Marking the piece as potted first makes isSolid() refuse it in contacts that are still to be
    // solved.
    table.pot(piece);
    if (piece.isStriker()) {
        Rules::strikerPotted(turns.currentPlayer());
    } else {
        Rules::diskPotted(turns.currentPlayer(), turns.otherPlayer(), piece.disk);
    }
    listener.onPotted(piece, pocket);
}

void StrokeRun::onContactSeparate(Collider a, Collider b) {
    if (!shotMoving) return;
    const auto correction = StrokeCorrection::take(prediction, a, b);
    // Without a correction the piece keeps the velocity that the physics gave it.
    if (!correction) return;

    PhysicsBody& body = table.bodyOf(correction->piece);
    Vec2 velocity = correction->applyTo(body.velocity());
    // The listener comes between correction and body, which lets a mirrored replay turn the
    // velocity round before it takes effect.
    listener.adjustVelocity(velocity);
    body.setVelocity(velocity);
}
