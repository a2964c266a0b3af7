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
    return {.onBegin = [this](Node& a, Node& b) { onContactBegin(a, b); },
            .onPreSolve = [this](Node& a, Node& b) { return onContactPreSolve(a, b); },
            .onSeparate = [this](Node& a, Node& b) { onContactSeperate(a, b); }};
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

void RollingStroke::onContactBegin(Node& a, Node& b) {
    if (!shotMoving) return;
    const Collider first = Table::colliderOf(a);
    const Collider second = Table::colliderOf(b);
    if (first.isPocket()) return dropIntoPocket(second, a);
    if (second.isPocket()) return dropIntoPocket(first, b);

    Commons::playSound(sounds::kDiscHit);
    const Collider touched = first.isStriker() ? second : first;
    if ((first.isStriker() || second.isStriker()) && touched.isDisk() &&
        std::exchange(firstContactPending, false)) {
        Rules::checkForFirstContactRule(turns.currentPlayer(), touched.disk);
    }
}

void RollingStroke::dropIntoPocket(Collider piece, const Node& pocket) {
    log("is one pocket");
    if (isDiskPotted(pocket, piece)) delegate.onDiskPotted();
}

bool RollingStroke::isDiskPotted(const Node& pocket, Collider piece) {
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
bool RollingStroke::onContactPreSolve(const Node& a, const Node& b) {
    Striker& striker = table.striker();
    if (striker.placingFactor != 0 && (&a == &striker || &b == &striker)) {
        striker.setFaint(true);
        return false;
    }
    return a.isVisible() && b.isVisible();
}

void RollingStroke::onContactSeperate(const Node& a, const Node& b) {
    table.striker().setFaint(false);
    if (!shotMoving) return;
    const auto correction = StrokeCorrection::take(prediction, Table::colliderOf(a), Table::colliderOf(b));
    if (!correction) return;

    PhysicsBody& body = table.pieceOf(correction->piece).body();
    Vec2 velocity = correction->applyTo(body.velocity());
    delegate.adjustVelocityIfNeeded(velocity.x, velocity.y);
    body.setVelocity(velocity);
}
