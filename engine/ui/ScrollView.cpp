/*
 * Moves a content node behind a clipping window by finger, by wheel and by its own momentum. Touch
 * and wheel callbacks choose the state in motion, and update() advances it: it measures the
 * finger's speed while held, then glides or rolls. These steps go through moveTo() to
 * setContentOffset(), which informs the scroll bar, the subclass and the delegate. Offsets along
 * the axis run from lowestOffset(), zero or negative, up to 0.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"

namespace engine {
namespace {

constexpr float kNominalFrame = 1.0f / 60;
/// How far a touch may wander and still be a tap.
constexpr float kTapSlop = 16;
/// The part of the finger's way that the content follows beyond its ends.
constexpr float kOverscrollGive = 0.4f;

// Speeds, in units a second.
constexpr float kRestSpeed = 30;
constexpr float kFlightSpeed = 400;
constexpr float kTopSpeed = 7000;

// Rates of exponential decay, per second.
constexpr float kGlideFriction = 3.5f;
constexpr float kOverscrollFriction = 30;
constexpr float kSpringRate = 12;
constexpr float kRollRate = 16;
constexpr float kSpeedMemory = 35;

constexpr float kCloseEnough = 0.5f;

constexpr float kBarRadius = 5;
constexpr float kBarInset = 24;
constexpr Color kBarColor = colors::kWhite.withAlpha(130);

// The exponential makes the result independent of the frame rate: two steps of 1/60 s end where
// one of 1/30 s does. At rate 12, a distance of 10 shrinks to about 8.2 in 1/60 s.
float approach(float value, float target, float rate, float seconds) {
    return target + (value - target) * std::exp(-rate * seconds);
}

}  // namespace

ScrollView::ScrollView(Size viewSize, ScrollDirection direction) : scrollDirection(direction) {
    setSize(viewSize);
    setClipsChildren(true);
    container = add(make<Node>(), {});
    container->setSize(viewSize);

    TouchListener* listener = addTouchListener();
    listener->watchesDescendants = true;
    listener->onBegan = [this](const Touch& touch) { return grab(touch); };
    listener->onMoved = [this](const Touch& touch) { drag(touch); };
    listener->onEnded = [this](const Touch& touch) { release(touch, false); };
    listener->onCancelled = [this](const Touch& touch) { release(touch, true); };
    listener->onWheel = [this](Vec2 location, float notches) { return roll(location, notches); };
    scheduleUpdate();
}

void ScrollView::setContentSize(Size value) {
    const Size grown{std::max(value.width, width()), std::max(value.height, height())};
    if (grown == container->size()) return;
    // Keeping the top in place means moving y: growing from 400 to 1000 takes it from 0 to -600.
    // The clamp below brings the view back when the content has shrunk away from it.
    const float top = container->y() + container->height();
    container->setSize(grown);
    container->setY(top - grown.height);
    moveTo(withinEnds(offset()), false);
}

void ScrollView::setContentOffset(Vec2 offset) {
    container->setPosition(offset);
    placeScrollBar();
    // The subclass comes first, so the delegate finds a table's rows already renewed.
    onScrolled();
    if (delegate) delegate->scrollViewDidScroll(this);
}

void ScrollView::showScrollBar() {
    if (!scrollBar) scrollBar = add(make<DrawNode>(), {});
    placeScrollBar();
}

void ScrollView::placeScrollBar() {
    if (!scrollBar) return;
    scrollBar->clear();
    if (container->height() <= height()) return;
    // With a view of 448 and a content of 800 the scale is 0.5: the bar is 224 long, and its foot
    // travels from 24 at offset 0 to 200 at offset -352.
    const float scale = (height() - 2 * kBarInset) / container->height();
    const Vec2 bottom{width() - kBarRadius - 1, kBarInset - withinEnds(offset()) * scale};
    scrollBar->drawSegment(bottom, bottom + Vec2{0, height() * scale}, kBarRadius, kBarColor);
}

Vec2 ScrollView::scrollDistance() const {
    return axis() * (speed * kNominalFrame);
}

void ScrollView::stopDeceleration() {
    speed = 0;
    // A held view stays held, so that a second finger is still refused and the speed still
    // tracked.
    if (motion != Motion::Held) motion = Motion::Resting;
}

bool ScrollView::grab(const Touch& touch) {
    if (motion == Motion::Held || !hitTest(touch.location)) return false;
    // Catching a flying list is meant to stop it, not to press whatever is passing by.
    const bool wasFlying = std::abs(speed) > kFlightSpeed;
    container->stopAllActions();
    motion = Motion::Held;
    dragged = false;
    speed = 0;
    draggedThisFrame = 0;
    onPressed(touch);
    if (wasFlying) startDrag(touch);
    return true;
}

void ScrollView::drag(const Touch& touch) {
    const auto wayFrom = [&](Vec2 start) {
        return (toNodeSpace(touch.location) - toNodeSpace(start)).dot(axis());
    };
    if (!dragged && std::abs(wayFrom(touch.startLocation)) < kTapSlop) return;
    // The first step past the slop covers the whole way from the start, so the content catches up
    // with the finger.
    const float way = wayFrom(dragged ? touch.previousLocation : touch.startLocation);
    if (!dragged) startDrag(touch);
    draggedThisFrame += way;

    const float stretch = offset() - withinEnds(offset());
    // Turns the visible stretch back into finger travel, adds the new way and damps the sum again.
    // At 20 beyond the end 0, a way of 10 gives 50 + 10 = 60 and moves the content to 24.
    const float wanted = withinEnds(offset()) + stretch / kOverscrollGive + way;
    moveTo(withinEnds(wanted) + (wanted - withinEnds(wanted)) * kOverscrollGive, false);
}

void ScrollView::startDrag(const Touch& touch) {
    dragged = true;
    onTapCancelled();
    director().touches().cancelForDescendants(touch.id, *this);
}

void ScrollView::release(const Touch& touch, bool cancelled) {
    // Movement since the last update() has not entered the speed yet; a nominal frame time stands
    // for the one not known here.
    if (draggedThisFrame != 0) trackSpeed(kNominalFrame);
    // Content caught beyond its ends must glide even after a mere tap, or it would stay there.
    motion = dragged || offset() != withinEnds(offset()) ? Motion::Gliding : Motion::Resting;
    if (dragged) return;
    if (!cancelled && hitTest(touch.location)) {
        onTapped(touch);
    } else {
        onTapCancelled();
    }
}

bool ScrollView::roll(Vec2 location, float notches) {
    if (!hitTest(location)) return false;
    if (motion == Motion::Held) return true;
    container->stopAllActions();
    // Rolling towards the player leads on: down a column, and to the right along a row.
    const float way = notches * wheelStep * (scrollDirection == ScrollDirection::Vertical ? -1.0f : 1.0f);
    // Notches add up while a roll is under way: two quick ones of 140 aim 280 away from where the
    // first began.
    rollTarget = withinEnds((motion == Motion::Rolling ? rollTarget : offset()) + way);
    motion = Motion::Rolling;
    speed = 0;
    return true;
}

void ScrollView::update(float seconds) {
    switch (motion) {
        case Motion::Resting: break;
        case Motion::Held: trackSpeed(seconds); break;
        case Motion::Gliding: advanceGlide(seconds); break;
        case Motion::Rolling: advanceRoll(seconds); break;
    }
}

void ScrollView::trackSpeed(float seconds) {
    if (seconds <= 0) return;
    // A finger that rests before it lifts adds zeros here, so the speed fades and no fling
    // follows. At 60 frames a second a new sample weighs about 44%.
    speed =
        std::clamp(approach(speed, draggedThisFrame / seconds, kSpeedMemory, seconds), -kTopSpeed, kTopSpeed);
    draggedThisFrame = 0;
}

void ScrollView::advanceGlide(float seconds) {
    const bool beyondEnd = offset() != withinEnds(offset());
    speed = approach(speed, 0, beyondEnd ? kOverscrollFriction : kGlideFriction, seconds);
    const float free = offset() + speed * seconds;
    const float end = withinEnds(free);
    // Inside the ends, free equals end and the spring does nothing.
    const float sprung = approach(free, end, kSpringRate, seconds);
    const bool settled = std::abs(speed) < kRestSpeed && std::abs(sprung - end) < kCloseEnough;
    moveTo(settled ? end : sprung, settled);
}

void ScrollView::advanceRoll(float seconds) {
    const float next = approach(offset(), rollTarget, kRollRate, seconds);
    const bool settled = std::abs(next - rollTarget) < kCloseEnough;
    moveTo(settled ? rollTarget : next, settled);
}

void ScrollView::moveTo(float value, bool isLastStep) {
    setContentOffset(axis() * value + (contentOffset() - axis() * offset()));
    // The delegate may have stopped the motion already.
    if (!isLastStep || motion == Motion::Resting) return;
    stopDeceleration();
    if (delegate) delegate->scrollViewDidStop(this);
}

Vec2 ScrollView::axis() const {
    return scrollDirection == ScrollDirection::Horizontal ? Vec2{1, 0} : Vec2{0, 1};
}

float ScrollView::lowestOffset() const {
    // View size less content size, as in 400 - 1000 = -600. The minimum keeps the lower bound of
    // the clamp from passing the upper one.
    return std::min(0.0f, (pointAt(1, 1) - container->pointAt(1, 1)).dot(axis()));
}

float ScrollView::withinEnds(float value) const {
    return std::clamp(value, lowestOffset(), 0.0f);
}

}  // namespace engine
