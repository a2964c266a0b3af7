/*
 * Runs a countdown by cutting two bars down a little at each scheduled step. The first bar loses
 * width, then height; the step then passes to the second bar, whose end stops the schedule and
 * posts the side's notification. Both phases add to the same used-up length, which decides when
 * the colour changes and when the ticking starts. The bars must be loaded before a start, as the
 * step size is taken from the first one.
 */
#include "Match/Hud/TimerSprite.h"

#include <array>

#include "App/Commons.h"
#include "App/Resources.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr std::string_view kStepKey = "step";
constexpr float kStep = 0.01f;
// What is left of the first bar's width once it has become the outer side.
constexpr float kRimShare = 0.25f;

constexpr Color kStartColour{42, 181, 3};
constexpr std::array<Color, 5> stageColours{
    {{164, 241, 37}, {254, 249, 56}, {246, 176, 8}, {221, 93, 3}, {229, 3, 4}}};
constexpr float kStageWindow = 0.5f;
constexpr float kTintSeconds = 1;

}  // namespace

void TimerSprite::loadTimerAtPos(Vec2 position, bool left) {
    homePosition = position;
    isLeft = left;
    stage = 0;
    elapsed = 0;

    barOne = add(Sprite::create(left ? "right_timer_1_L.png" : "right_timer_1.png"), position);
    barOne->setAnchor({left ? 0.0f : 1.0f, 1});
    barOneBox = barOne->size();

    const float barWidth = barOneBox.width;
    const float innerEdge = left ? 2 * barWidth - barWidth / 1.03f : position.x - barWidth;
    barTwo = add(Sprite::create(left ? "right_timer_2_L.png" : "right_timer_2.png"),
                 {innerEdge, barOneBox.height / 2 + barWidth / 6});
    barTwo->setAnchor({left ? 1.0f : 0.0f, 0.5f});

    barOne->setColor(kStartColour);
    barTwo->setColor(kStartColour);
}

void TimerSprite::startTimeWithIntervalInSeconds(float seconds) {
    elapsed = 0;
    // The length to cut at each step, so `seconds` must be above zero. A bar 40 wide and 220 high
    // with 10 seconds gives (280 + 220) * 0.01 / 10 = 0.5.
    shrinkPerStep = (barOneBox.width * 7 + barOneBox.height) * kStep / seconds;
    schedule(kStepKey, kStep, [this](float) { updateTimeFrame(); });
}

void TimerSprite::pauseTimer() {
    // The id is forgotten in the same move, so a second call does not stop that sound again.
    Commons::stopMusicWithInt(std::exchange(tickSoundId, Commons::kNoSound));
    unschedule(kStepKey);
}

void TimerSprite::resetTimer() {
    // The step must stop before the bars it works on are removed.
    pauseTimer();
    removeAllChildren();
    loadTimerAtPos(homePosition, isLeft);
}

void TimerSprite::updateTimeFrame() {
    advanceStage();
    Rect rect = barOne->textureRect();
    if (rect.width > barOneBox.width * kRimShare) {
        narrow(*barOne);
    } else if (rect.height >= 0) {
        rect.height -= shrinkPerStep;
        barOne->setTextureRect(rect);
    } else {
        loadTimer2();
    }
}

void TimerSprite::loadTimer2() {
    schedule(kStepKey, kStep, [this](float) { updateTimer2Frame(); });
}

void TimerSprite::updateTimer2Frame() {
    advanceStage();
    if (barTwo->textureRect().width > 0) return narrow(*barTwo);
    // Comes before the post, so that a listener can start this timer again without losing the new
    // schedule.
    unschedule(kStepKey);
    notifications().post(isLeft ? kLeftTimerEndNotif : kRightTimerEndNotif);
}

void TimerSprite::advanceStage() {
    elapsed += shrinkPerStep;
    // `elapsed` is a length, not a time. A bar 40 wide and 220 high gives stages of 300 / 6 = 50,
    // so the tints start at about 49.5, 99.5 and so on up to 249.5.
    const float stageStep = (2 * barOneBox.width + barOneBox.height) / (stageColours.size() + 1);
    const float nextStageAt = stageStep * static_cast<float>(stage + 1);
    if (stage == std::ssize(stageColours) || elapsed < nextStageAt - kStageWindow) return;

    barOne->runAction(act::tintTo(kTintSeconds, stageColours[stage]));
    barTwo->runAction(act::tintTo(kTintSeconds, stageColours[stage]));
    if (++stage == std::ssize(stageColours)) tickSoundId = Commons::playSound(sounds::kTickingClock);
}

void TimerSprite::narrow(Sprite& bar) const {
    Rect rect = bar.textureRect();
    rect.width -= shrinkPerStep;
    // Moving the start along keeps the rectangle's right edge in place: x 0 and width 40 become x
    // 0.5 and width 39.5, which still ends at 40.
    if (isLeft) rect.x += shrinkPerStep;
    bar.setTextureRect(rect);
}
