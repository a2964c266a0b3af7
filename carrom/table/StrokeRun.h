#pragma once

#include "carrom/aim/AimPrediction.h"
#include "carrom/rules/Turns.h"
#include "carrom/table/TablePhysics.h"

/// A stroke from its impulse until every piece rests. It takes what drops into a pocket off the table and
/// into the players' records, tells the rules of the first disc that the striker touches, and holds the
/// pieces to the predicted paths. What a player would see or hear of it goes to the listener.
class StrokeRun {
public:
    class Listener {
    public:
        /// Two pieces, or a piece and a cushion, have met.
        virtual void onHit() {}
        /// A piece has dropped into the pocket of that index in BoardGeometry::pockets(). It is off the table
        /// by now, and a disc is in the players' records.
        virtual void onPotted(Collider /*piece*/, int /*pocket*/) {}
        /// Sees every corrected velocity before it is set.
        virtual void adjustVelocity(engine::Vec2& /*velocity*/) {}

    protected:
        ~Listener() = default;
    };

    StrokeRun(TablePhysics& table, Turns& turns, Listener& listener);

    /// For a table with nothing else to tell apart: a piece meets whatever is neither potted nor a pocket.
    engine::ContactListener contactListener();
    static bool isSolid(const TablePhysics& table, Collider collider);

    void start(engine::Vec2 impulse, const AimPrediction& predicted);
    /// From now on the contacts count for nothing.
    void stop() { shotMoving = false; }
    bool isMoving() const { return shotMoving; }

    void onContactBegin(const engine::PhysicsBody& a, const engine::PhysicsBody& b);
    void onContactSeparate(Collider a, Collider b);

private:
    void dropIntoPocket(Collider piece, int pocket);

    TablePhysics& table;
    Turns& turns;
    Listener& listener;
    AimPrediction prediction;
    bool shotMoving = false;
    bool firstContactPending = false;
};
