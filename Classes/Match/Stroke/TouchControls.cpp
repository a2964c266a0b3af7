/*
 * Follows one finger from touch to release and passes it to what it took hold of.
 * touchBeganCalled() picks the grip, which then stays the same until the finger lifts, even if it
 * wanders over something else. Moves and ends of any other finger are ignored by their id.
 */
#include "Match/Stroke/TouchControls.h"

#include "Match/Aim/Aim.h"
#include "Match/Board/Table.h"
#include "Match/Stroke/PowerBar.h"
#include "Match/Stroke/StrikerPlacement.h"
#include "carrom/aim/PhysicsCalculations.h"

using namespace engine;

TouchControls::TouchControls(Delegate& delegate, Table& table, StrikerPlacement& placement, Aim& aim,
                             PowerBar& powerBar)
    : delegate(delegate), table(table), placement(placement), aim(aim), powerBar(powerBar) {}

void TouchControls::addTouchEvents(Node& owner) {
    TouchListener* touchListener = owner.addTouchListener();
    touchListener->onBegan = [this](const Touch& touch) { return touchBeganCalled(touch); };
    touchListener->onMoved = [this](const Touch& touch) { touchMovedCalled(touch); };
    touchListener->onEnded = [this](const Touch& touch) { touchEndedCalled(touch, false); };
    touchListener->onCancelled = [this](const Touch& touch) { touchEndedCalled(touch, true); };
    listening = true;
}

void TouchControls::setEnabled(bool value) {
    enabled = value;
    if (enabled) return;
    // With the id cleared, later moves and the end of this finger no longer match, so the delegate
    // hears of no release. The bar and the striker are therefore put right here.
    trackedTouchId = kNoTouch;
    powerBar.reset();
    placement.finish();
}

bool TouchControls::touchBeganCalled(const Touch& touch) {
    if (!enabled || trackedTouchId != kNoTouch) return false;
    trackedTouchId = touch.id;
    // The aim is the grip of a touch that takes neither the bar nor the striker.
    touchedNode = Grip::Aim;
    aimDragged = false;

    const Vec2 onBoard = table.boardSprite().toNodeSpace(touch.location);
    // The bar is tried first and in the scene's space, the striker in the board's. If the delegate
    // refuses the bar, the touch can still take the striker or the aim.
    if (powerBar.boundingBox().contains(touch.location) &&
        delegate.allowsTouchStep(TouchStep::PowerBarGrabbed)) {
        powerBarGrabbed(touch.location);
    } else if (table.striker().boundingBox().contains(onBoard)) {
        touchedNode = Grip::Striker;
        placement.strikerGrabbed();
        delegate.onTouchStep(TouchStep::StrikerGrabbed, onBoard);
    }
    return true;
}

void TouchControls::powerBarGrabbed(Vec2 location) {
    touchedNode = Grip::PowerBar;
    delegate.onTouchStep(TouchStep::PowerBarGrabbed, location);
}

void TouchControls::touchMovedCalled(const Touch& touch) {
    if (touch.id != trackedTouchId) return;
    if (touchedNode == Grip::Striker) {
        const Vec2 point = table.boardSprite().toNodeSpace(touch.location);
        placement.updateStrikerPosition(point);
        delegate.onTouchStep(TouchStep::StrikerMoved, point);
    } else if (touchedNode == Grip::PowerBar) {
        const Vec2 point = powerBar.toNodeSpace(touch.location);
        powerBar.updatePowerBaronTouchMoved(point);
        delegate.onTouchStep(TouchStep::PowerBarMoved, point);
    } else {
        turnAim(touch);
    }
}

// The aim turns as far as the finger has gone round the striker.
void TouchControls::turnAim(const Touch& touch) {
    // Set anew on each move, so it speaks for the last one: a finger that ends level with or right
    // of the bar's left edge gives no AimReleased.
    aimDragged =
        touch.location.x < powerBar.boundingBox().minX() && delegate.allowsTouchStep(TouchStep::AimChanged);
    if (!aimDragged) return;

    const Vec2 pivot = table.boardSprite().toWorldSpace(table.striker().position());
    // Both angles are measured round the striker, so just their difference counts: from 10 to 25
    // turns the aim by 15, wherever the finger first came down.
    aim.drawLine(static_cast<float>(PhysicsCalculations::calculateAngle(touch.location, pivot) -
                                    PhysicsCalculations::calculateAngle(touch.previousLocation, pivot)));
    delegate.onTouchStep(TouchStep::AimChanged, touch.location);
}

void TouchControls::touchEndedCalled(const Touch& touch, bool cancelled) {
    if (touch.id != trackedTouchId) return;
    // Freed before the delegate is called; the grip is kept, as the branches below still need it.
    trackedTouchId = kNoTouch;
    if (touchedNode == Grip::Striker) {
        // Reports where the finger lifted, not the legal spot where the striker then comes to
        // rest.
        delegate.onTouchStep(TouchStep::StrikerPlaced, table.boardSprite().toNodeSpace(touch.location));
        placement.arrangeStrikerAtTouchEndWithAnimation(true);
    } else if (touchedNode == Grip::PowerBar) {
        // Puts the reading back to kNoPull before powerBarTouchEnded(), which is called for a
        // cancelled touch as well, so a delegate that reads the bar there finds no pull.
        if (cancelled) powerBar.reset();
        delegate.onTouchStep(TouchStep::PowerBarReleased, touch.location);
        delegate.powerBarTouchEnded();
    } else if (aimDragged) {
        delegate.onTouchStep(TouchStep::AimReleased, touch.location);
    }
}
