/*
 * Stands between the physics contacts, the table and the StrokeRun. Contacts enter through
 * contactListener(); what the run makes of them comes back through the Listener overrides, as
 * sounds, pictures and calls to the delegate.
 */
#include "Match/Stroke/RollingStroke.h"

#include "App/Commons.h"
#include "App/Resources.h"
#include "Match/Board/Table.h"

using namespace engine;

RollingStroke::RollingStroke(Delegate& delegate, Table& table, Turns& turns)
    : delegate(delegate), table(table), run(table.physics(), turns, *this) {}

// The callbacks hold `this`, so the listener must not be used after this object is gone.
ContactListener RollingStroke::contactListener() {
    const auto colliders = [](const PhysicsBody& body) { return TablePhysics::colliderOf(body); };
    return {
        .onBegin = [this](PhysicsBody& a, PhysicsBody& b) { run.onContactBegin(a, b); },
        .onPreSolve = [this, colliders](
                          PhysicsBody& a,
                          PhysicsBody& b) { return onContactPreSolve(colliders(a), colliders(b)); },
        .onSeparate = [this, colliders](PhysicsBody& a,
                                        PhysicsBody& b) { onContactSeperate(colliders(a), colliders(b)); }};
}

// The pockets are hidden, and so is a piece that has dropped into one in this very step, and the striker
// while the computer opponent tries its places.
bool RollingStroke::onContactPreSolve(Collider a, Collider b) {
    Striker& striker = table.striker();
    // Returning false here lets the striker pass through whatever it meets while it is being
    // placed; it stays faint until a separation clears it.
    if (striker.placingFactor != 0 && (a.isStriker() || b.isStriker())) {
        striker.setFaint(true);
        return false;
    }
    return table.isSolid(a) && table.isSolid(b);
}

void RollingStroke::onContactSeperate(Collider a, Collider b) {
    table.striker().setFaint(false);
    run.onContactSeparate(a, b);
}

void RollingStroke::onHit() {
    Commons::playSound(sounds::kDiscHit);
}

void RollingStroke::onPotted(Collider piece, int pocket) {
    // The delegate comes last, once the table has dealt with the piece. A potted striker has the
    // sound and the picture too, but is not reported to the delegate.
    Commons::playSound(sounds::kPotted);
    table.showPotted(piece, pocket);
    if (piece.isDisk()) delegate.onDiskPotted();
}

void RollingStroke::adjustVelocity(Vec2& velocity) {
    delegate.adjustVelocityIfNeeded(velocity.x, velocity.y);
}
