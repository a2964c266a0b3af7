#pragma once

#include "carrom/aim/AimPrediction.h"
#include "carrom/rules/Turns.h"
#include "engine/physics/PhysicsWorld.h"

class Table;

/// A stroke from its impulse until every piece rests. It turns the contacts on the table into sounds, pots,
/// fouls and the corrections that hold the pieces to the predicted paths.
class RollingStroke {
public:
    class Delegate {
    public:
        /// Sees every corrected velocity before it is set.
        virtual void adjustVelocityIfNeeded(float& /*vx*/, float& /*vy*/) {}
        /// The disc is off the table and in the players' records.
        virtual void onDiskPotted() = 0;

    protected:
        ~Delegate() = default;
    };

    RollingStroke(Delegate& delegate, Table& table, Turns& turns);

    engine::ContactListener contactListener();

    void start(engine::Vec2 impulse, const AimPrediction& predicted);
    /// From now on the contacts count for nothing.
    void stop() { shotMoving = false; }

private:
    void onContactBegin(const engine::PhysicsBody& a, const engine::PhysicsBody& b);
    bool onContactPreSolve(Collider a, Collider b);
    void onContactSeperate(Collider a, Collider b);
    void dropIntoPocket(Collider piece, int pocket);
    /// False for the striker, which is potted all the same.
    bool isDiskPotted(int pocket, Collider piece);
    void potStriker();

    Delegate& delegate;
    Table& table;
    Turns& turns;
    AimPrediction prediction;
    bool shotMoving = false;
    bool firstContactPending = false;
};
