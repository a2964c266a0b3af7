#pragma once

#include <string>

#include "Popups/Balances.h"
#include "Widgets/StoreHost.h"
#include "engine/core/Containers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

class Counter;

/// The lucky wheel's screen.
class SpinWheel : public engine::Layer, public StoreHost {
public:
    static engine::Scene* createScene();

    bool init();
    void updateValues();
    void onStoreClosed() override { updateValues(); }

private:
    void onEnter() override;

    void createUI();
    void addWheel(PopupFrame& frame);
    void addSpinCounter(PopupFrame& frame);

    void onSpinPressed();
    void onSpinAnswered(const engine::Dictionary& answer);
    void onGetMorePressed();
    void onBackPressed();

    void startTurning();
    void playSound();
    void onAnimationComplete();
    void enableButtons(bool enabled);
    void holdCounters(bool held);

    static constexpr int kNoPrize = -1;

    /// The prize that the backend has drawn and credited, and that the turning wheel is about to show.
    /// kNoPrize while it rests.
    int wonNumber = kNoPrize;
    /// The key of the spin whose answer the wheel waits for, or empty.
    std::string spinKey;
    float lastTickRotation = 0;

    Balances balances;
    Counter* spinCounter = nullptr;
    engine::Sprite* wheelSprite = nullptr;
    engine::Sprite* glowSprite = nullptr;
    engine::Button* spinButton = nullptr;
    engine::Button* getMoreButton = nullptr;
};
