/*
 * Runs a count-down and then a clock that ticks once a second. The label's action sequence drives
 * updateCountDown(), whose last call schedules updateTime() and reports the start; updateTime()
 * ends the clock at zero.
 */
#include "Match/Timed/SoloClock.h"

#include "Widgets/Labels.h"
#include "engine/core/Strings.h"
#include "engine/scene/Label.h"

using namespace engine;

namespace {
constexpr float kSmallScale = 0.2f;
constexpr float kHoldSeconds = 0.5f;
}  // namespace

SoloClock::SoloClock(std::function<void()> onStart, std::function<void()> onTimeUp)
    : onStart(std::move(onStart)), onTimeUp(std::move(onTimeUp)) {
    clockLabel = makeLabel(timeText(secondsLeft), 40);
    clockLabel->setPlate(kTextPlate);
    add(clockLabel, {width() / 2, height() - clockLabel->height() / 2});

    countdownLabel = add(makeLabel(std::to_string(countdownValue), 150), centre());
    countdownLabel->setPlate(kTextPlate);
    countdownLabel->setScale(kSmallScale);
    std::vector<ActionPtr> beats;
    // One beat each for 3, 2, 1 and GO. Growing takes 3.5 seconds and the four holds 2, so onStart
    // comes after about 5.5.
    for (const float growSeconds : {1.0f, 1.0f, 0.5f, 1.0f}) {
        beats.push_back(act::scaleTo(growSeconds, 1));
        beats.push_back(act::after(kHoldSeconds, [this] { updateCountDown(); }));
    }
    countdownLabel->runAction(act::sequenceOf(std::move(beats)));
}

std::string SoloClock::timeText(int seconds) {
    return format("%02i:%02i", seconds / 60, seconds % 60);
}

void SoloClock::updateCountDown() {
    // The four calls give 2, 1, 0, shown as GO, and -1, which falls through to start the clock.
    if (--countdownValue >= 0) {
        countdownLabel->setScale(kSmallScale);
        countdownLabel->setText(countdownValue > 0 ? std::to_string(countdownValue) : "GO");
        return;
    }
    std::exchange(countdownLabel, nullptr)->removeFromParent();
    schedule("updateTime", 1, [this](float) { updateTime(); });
    onStart();
}

void SoloClock::updateTime() {
    clockLabel->setText(timeText(--secondsLeft));
    if (secondsLeft > 0) return;
    // Stopping before the callback keeps onTimeUp to a single call.
    stop();
    onTimeUp();
}
