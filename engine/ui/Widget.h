#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A node that can be pressed, anchored at its centre. It swallows the touches that begin on it.
class Widget : public Node {
public:
    Widget();

    /// Hears every phase of a press. A touch that is let go outside the widget ends as Cancelled.
    void onTouch(std::function<void(TouchPhase)> handler) { touchHandler = std::move(handler); }
    /// Hears a press that ends on the widget.
    void onClick(std::function<void()> handler) { clickHandler = std::move(handler); }

    /// A widget takes touches only while it is both enabled and touch-enabled; otherwise they pass through
    /// it. Only a Button starts touch-enabled.
    bool isEnabled() const { return enabled; }
    void setEnabled(bool value);
    bool isTouchEnabled() const { return touchEnabled; }
    void setTouchEnabled(bool value);

    /// Reports Began when the touch lies on the widget, also for one that is not touch-enabled and gets its
    /// touches handed on by its owner. Answers whether it did.
    bool touchBegan(const Touch& touch);

protected:
    /// A touch has come to rest on the widget, or has left it.
    virtual void onHighlightChanged(bool /*highlighted*/) {}

private:
    static constexpr int kNoTouch = -1;

    bool press(const Touch& touch);
    void finishPress(TouchPhase phase);
    void abandonPress();
    void report(TouchPhase phase);

    std::function<void(TouchPhase)> touchHandler;
    std::function<void()> clickHandler;
    int pressingTouch = kNoTouch;
    bool enabled = true;
    bool touchEnabled = false;
};

}  // namespace engine
