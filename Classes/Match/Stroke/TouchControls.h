#pragma once

#include "engine/scene/Touch.h"

class Aim;
class PowerBar;
class StrikerPlacement;
class Table;

/// One thing that the player's finger does.
enum class TouchStep {
    StrikerGrabbed,
    StrikerMoved,
    StrikerPlaced,
    PowerBarGrabbed,
    PowerBarMoved,
    PowerBarReleased,
    AimChanged,
    /// The finger has left the screen, and its last move turned the aim.
    AimReleased,
};

/// Routes one touch at a time to the striker, the power bar or the aim.
class TouchControls {
public:
    class Delegate {
    public:
        /// Asked before PowerBarGrabbed and AimChanged.
        virtual bool allowsTouchStep(TouchStep) const { return true; }
        /// Told after a grab or a move has been carried out, but before a release is. The point is the
        /// finger, in the board's space for the striker's steps, in the power bar's for PowerBarMoved, else
        /// in the scene's.
        virtual void onTouchStep(TouchStep, engine::Vec2 /*point*/) {}
        /// The finger has let go of the power bar.
        virtual void powerBarTouchEnded() = 0;

    protected:
        ~Delegate() = default;
    };

    TouchControls(Delegate& delegate, Table& table, StrikerPlacement& placement, Aim& aim,
                  PowerBar& powerBar);

    /// Starts to listen. Until then no touch is taken, enabled or not.
    void addTouchEvents(engine::Node& owner);
    /// Disabling drops the touch that is being followed, and lets go of what it holds.
    void setEnabled(bool value);
    bool takesTouches() const { return listening && enabled; }

private:
    enum class Grip { Aim, Striker, PowerBar };
    static constexpr int kNoTouch = -1;

    bool touchBeganCalled(const engine::Touch& touch);
    void touchMovedCalled(const engine::Touch& touch);
    void touchEndedCalled(const engine::Touch& touch, bool cancelled);
    void powerBarGrabbed(engine::Vec2 location);
    void turnAim(const engine::Touch& touch);

    Delegate& delegate;
    Table& table;
    StrikerPlacement& placement;
    Aim& aim;
    PowerBar& powerBar;

    bool listening = false;
    bool enabled = false;
    int trackedTouchId = kNoTouch;
    Grip touchedNode = Grip::Aim;
    bool aimDragged = false;
};
