#pragma once

#include "Match/Board/BoardLayer.h"

class Bot;
class InternetGate;
class SoloClock;

/// The board of the games that need no second device: against the computer opponent, or against the clock.
class BoardLayerWithBot : public BoardLayer {
public:
    explicit BoardLayerWithBot(GamePlay& matchLayer);

protected:
    void onAimDrawn() override;
    void onTimerRanOut(bool opponents) override;
    void onTurnPlayed() override;

private:
    void startBotMatch();
    void connectionTimeUp();
    void startTimedGame();
    void endTimedGame(bool timeUp);
    void updatesinglePlayTime();

    GamePlay& match;
    // Against the computer.
    Bot* bot = nullptr;
    InternetGate* gate = nullptr;
    // Against the clock.
    SoloClock* clock = nullptr;
};
