/*
 * Declares the board layer whose overrides turn touches, used items, changed strikers and finished
 * turns into progress through Step.
 */
#pragma once

#include "Match/Board/BoardLayer.h"

class TutorialHints;

/// A solo game without a clock, under ten hints that open the controls one after the other.
class BoardLayerTutorial : public BoardLayer {
public:
    // Starts at 1, so a stepNumber of 0 means that no step has begun. The order matters, because
    // allowsTouchStep compares with >=.
    enum Step { kPlace = 1, kAim, kBreak, kGoal, kTimer, kQueen, kBullseye, kPowder, kShop, kDone };

    explicit BoardLayerTutorial(GamePlay& matchLayer);

    /// Goes on counting past kDone.
    int step() const { return stepNumber; }

    void onMainMenuPressed() override;

protected:
    bool allowsTouchStep(TouchStep touch) const override;
    void onTouchStep(TouchStep touch, engine::Vec2 point) override;
    void onStrikerChanged() override;
    bool allowsItem(Item item) const override;
    void onItemUsed(Item item) override;
    void onTurnPlayed() override;
    void beforeNextTurn() override;

private:
    void increaseStepAndShowLabel();
    void enterStep();
    void advanceAfterReading(float seconds);
    void advanceAfterPractice(float seconds);
    void increaseTimeAfterTime();
    void hideHints();
    void showTutorialEndDialouge();
    void onStartRealGameClicked();
    void onContinuePlayingClick();

    GamePlay& match;
    // Set in the constructor before the first step, which already uses it.
    TutorialHints* hints;
    // Null unless the closing dialog is open.
    engine::Node* endDialog = nullptr;
    int stepNumber = 0;
};
