#pragma once

#include "carrom/table/StrokeRun.h"
#include "engine/physics/PhysicsWorld.h"

class Table;

/// A stroke as the player sees and hears it: the table's StrokeRun plays it out, and this turns its contacts
/// into sounds and the pots into pictures. While the striker is being placed, it passes through the discs.
class RollingStroke final : private StrokeRun::Listener {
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

    void start(engine::Vec2 impulse, const AimPrediction& predicted) { run.start(impulse, predicted); }
    /// From now on the contacts count for nothing.
    void stop() { run.stop(); }

private:
    bool onContactPreSolve(Collider a, Collider b);
    void onContactSeperate(Collider a, Collider b);

    void onHit() override;
    void onPotted(Collider piece, int pocket) override;
    void adjustVelocity(engine::Vec2& velocity) override;

    Delegate& delegate;
    Table& table;
    StrokeRun run;
};
