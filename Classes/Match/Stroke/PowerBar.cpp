/*
 * Shows a pull as the handle's height and the overlay's vertical scale. That scale is also the
 * stored reading, so the two are moved together.
 */
#include "Match/Stroke/PowerBar.h"

using namespace engine;

namespace {
constexpr std::string_view kFramePicture = "PowerBar.png";
}

PowerBar::PowerBar() : Sprite(kFramePicture) {
    initOptions();
}

void PowerBar::initOptions() {
    innerBar = add(Sprite::create("Inner_Bar.png"), centre());
    overlay = add(Sprite::create("power_black_overlay.png"), pointAt(0.5f, 0));
    overlay->setAnchor({0.5f, 0});
    add(Sprite::create(kFramePicture), centre());
    handle = add(Sprite::create("power_button.png"), centre());
    reset();
}

void PowerBar::updatePowerBaronTouchMoved(Vec2 point) {
    // Above the top the handle springs back; at or below powerBottom() nothing changes, so a
    // finger cannot bring the reading to 0. With powerTop() at 400, a finger at 100 reads 0.25.
    if (point.y > powerTop()) {
        reset();
    } else if (point.y > powerBottom()) {
        handle->setY(point.y);
        overlay->setScaleY(point.y / powerTop());
    }
}

void PowerBar::pullTo(float reading, float seconds) {
    handle->runAction(act::moveTo(seconds, {handle->x(), reading * height()}));
    overlay->runAction(act::scaleTo(seconds, Vec2{overlay->scaleX(), reading}));
}

void PowerBar::reset() {
    // A pullTo() still running would move both parts away again.
    handle->stopAllActions();
    overlay->stopAllActions();
    handle->setY(powerTop());
    overlay->setScaleY(kNoPull);
}
