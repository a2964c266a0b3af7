/*
 * Declares a layer that reports the start and the end of a timed game to its owner through two
 * callbacks.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Label;
}

/// The timed mode's count-down to the start, and then its three minutes.
class SoloClock : public engine::Layer {
public:
    static constexpr int kSeconds = 180;

    SoloClock(std::function<void()> onStart, std::function<void()> onTimeUp);

    // Stays 0 during the count-down, and keeps its value after stop(), which leaves secondsLeft
    // alone.
    int secondsUsed() const { return kSeconds - secondsLeft; }
    void stop() { unscheduleAll(); }

    /// "02:13".
    static std::string timeText(int seconds);

private:
    void updateCountDown();
    void updateTime();

    std::function<void()> onStart;
    std::function<void()> onTimeUp;
    engine::Label* clockLabel;
    // Null once the count-down is over.
    engine::Label* countdownLabel;
    int secondsLeft = kSeconds;
    int countdownValue = 3;
};
