#pragma once

#include "engine/scene/Node.h"

namespace engine {

class DrawNode;
class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;

    /// The view has set its offset. After a drag it does so at least once more, however slow the release.
    virtual void scrollViewDidScroll(ScrollView* /*view*/) {}
    /// The glide after a drag, or the roll of the wheel, has come to rest by itself.
    virtual void scrollViewDidStop(ScrollView* /*view*/) {}
};

enum class ScrollDirection { Horizontal, Vertical };

/// A window, anchored at (0, 0), onto a larger content node that is dragged, flung or moved with the wheel,
/// and springs back from beyond its ends. A drag cancels the press of any widget inside. The view swallows
/// no touches.
class ScrollView : public Node {
public:
    static ScrollView* create(Size viewSize, ScrollDirection direction) {
        return make<ScrollView>(viewSize, direction);
    }

    ScrollView(Size viewSize, ScrollDirection direction);

    /// The parent of everything that scrolls. An action may move it; the delegate does not hear of that.
    Node* content() const { return container; }
    /// Never less than the view's size. The content's top-left corner stays where it is.
    void setContentSize(Size value);

    /// The content's position: (0, 0) shows its bottom-left corner, and negative values the rest.
    Vec2 contentOffset() const { return container->position(); }
    void setContentOffset(Vec2 offset);

    /// How far the content moves in a sixtieth of a second, under the finger or gliding. Zero for a tap.
    Vec2 scrollDistance() const;
    void stopDeceleration();
    /// Whether the latest touch was no tap: it has dragged the content, or caught it in full flight.
    bool wasDragged() const { return dragged; }

    /// A thin bar along the right edge of a vertical view, while there is more to see than fits.
    void showScrollBar();

    /// The length that one notch of the wheel scrolls.
    void setWheelStep(float length) { wheelStep = length; }
    /// Not owned; may be null.
    void setDelegate(ScrollViewDelegate* value) { delegate = value; }

protected:
    ScrollDirection direction() const { return scrollDirection; }

    void update(float seconds) override;
    virtual void onScrolled() {}
    virtual void onPressed(const Touch& /*touch*/) {}
    /// The touch of onPressed() was let go on the view without having dragged it.
    virtual void onTapped(const Touch& /*touch*/) {}
    /// The touch of onPressed() turned out to be no tap.
    virtual void onTapCancelled() {}

private:
    enum class Motion { Resting, Held, Gliding, Rolling };

    bool grab(const Touch& touch);
    void drag(const Touch& touch);
    void startDrag(const Touch& touch);
    void release(const Touch& touch, bool cancelled);
    bool roll(Vec2 location, float notches);

    void trackSpeed(float seconds);
    void advanceGlide(float seconds);
    void advanceRoll(float seconds);
    void moveTo(float value, bool isLastStep);
    void placeScrollBar();

    /// Lengths along the direction of scrolling.
    Vec2 axis() const;
    float offset() const { return contentOffset().dot(axis()); }
    float lowestOffset() const;
    float withinEnds(float value) const;

    ScrollDirection scrollDirection;
    Node* container = nullptr;
    DrawNode* scrollBar = nullptr;
    ScrollViewDelegate* delegate = nullptr;
    Motion motion = Motion::Resting;
    bool dragged = false;
    /// In units a second.
    float speed = 0;
    float draggedThisFrame = 0;
    float rollTarget = 0;
    float wheelStep = 140;
};

}  // namespace engine
