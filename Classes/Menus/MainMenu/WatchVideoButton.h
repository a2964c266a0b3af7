#pragma once

#include "engine/ui/Button.h"

/// Asks the platform for a rewarded video. Whoever shows it pays the reward, on notif::kVideoViewed.
class WatchVideoButton : public engine::Button {
public:
    static constexpr int kRewardCoins = 25;

    WatchVideoButton();

private:
    static void onWatchVideo();
};
