#pragma once

#include <string_view>

#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

/// A turn timer: a rim of colour around a disc panel that is used up along the bottom, up the outer side and
/// back along the top. It counts frames, not seconds.
class TimerSprite : public engine::Layer {
public:
    static constexpr std::string_view kLeftTimerEndNotif = "LeftTimerEndNotif";
    static constexpr std::string_view kRightTimerEndNotif = "RightTimerEndNotif";

    /// Builds the bars, full and green, hanging from their outer top corner at `position`.
    void loadTimerAtPos(engine::Vec2 position, bool left);
    /// When the bars are used up, the timer posts the notification of its side.
    void startTimeWithIntervalInSeconds(float seconds);
    /// Stops for good, with the bars as they are. To go on later, use pause() and resume().
    void pauseTimer();
    void resetTimer();

protected:
    void onExit() override { pauseTimer(); }

private:
    void updateTimeFrame();
    void loadTimer2();
    void updateTimer2Frame();
    void advanceStage();
    void narrow(engine::Sprite& bar) const;

    engine::Vec2 homePosition;
    bool isLeft = false;
    engine::Sprite* barOne = nullptr;
    engine::Sprite* barTwo = nullptr;
    engine::Size barOneBox;
    float shrinkPerStep = 0;
    float elapsed = 0;
    int stage = 0;
    int tickSoundId = -1;
};
