/*
 * Turns touches into presses and reports them to a touch handler and a click handler. One finger
 * at a time, kept in pressingTouch, owns the press: press() takes it up, and finishPress() ends it
 * when the finger lifts, the touch is cancelled or the widget is disabled.
 */
#include "engine/ui/Widget.h"

namespace engine {

Widget::Widget() {
    setAnchor({0.5f, 0.5f});
    TouchListener* listener = addTouchListener();
    listener->swallows = true;
    listener->onBegan = [this](const Touch& touch) { return press(touch); };
    listener->onMoved = [this](const Touch& touch) {
        if (touch.id != pressingTouch) return;
        onHighlightChanged(hitTest(touch.location));
        report(TouchPhase::Moved);
    };
    listener->onEnded = [this](const Touch& touch) {
        if (touch.id != pressingTouch) return;
        // Lifting outside, or over a widget hidden meanwhile, cancels the press instead of
        // clicking.
        finishPress(isShown() && hitTest(touch.location) ? TouchPhase::Ended : TouchPhase::Cancelled);
    };
    listener->onCancelled = [this](const Touch& touch) {
        if (touch.id == pressingTouch) finishPress(TouchPhase::Cancelled);
    };
}

void Widget::setEnabled(bool value) {
    enabled = value;
    if (!enabled) abandonPress();
}

void Widget::setTouchEnabled(bool value) {
    touchEnabled = value;
    if (!touchEnabled) abandonPress();
}

bool Widget::touchBegan(const Touch& touch) {
    if (!enabled || !isShown() || !hitTest(touch.location)) return false;
    // Leaves pressingTouch as it was, and so starts no press of its own.
    report(TouchPhase::Began);
    return true;
}

bool Widget::press(const Touch& touch) {
    if (!enabled || !touchEnabled || !hitTest(touch.location)) return false;
    // The newest finger takes over, so a press whose end never arrived cannot block the widget.
    pressingTouch = touch.id;
    onHighlightChanged(true);
    report(TouchPhase::Began);
    return true;
}

void Widget::finishPress(TouchPhase phase) {
    // Cleared before the handlers run, so that one which disables the widget does not set off a
    // second report.
    pressingTouch = kNoTouch;
    onHighlightChanged(false);
    report(phase);
}

void Widget::abandonPress() {
    if (pressingTouch != kNoTouch) finishPress(TouchPhase::Cancelled);
}

void Widget::report(TouchPhase phase) {
    // Copies, because a handler may replace itself.
    if (const auto handler = touchHandler) handler(phase);
    // Read only now, so a click handler that the touch handler has just set is the one called.
    if (const auto handler = clickHandler; handler && phase == TouchPhase::Ended) handler();
}

}  // namespace engine
