#pragma once

#include "Match/Board/BoardLayer.h"
#include "carrom/log/StrokeLog.h"

class Bot;
class InternetGate;
class SoloClock;

/// The board of the games that need no second device: against the computer opponent, or against the clock.
class BoardLayerWithBot : public BoardLayer {
public:
    explicit BoardLayerWithBot(GamePlay& matchLayer);

    void strike(float reading) override;
    /// Every turn so far, as the backend replays them.
    const StrokeLog& strokes() const { return strokeLog; }

protected:
    void onAimDrawn() override;
    void beforeStroke(const Stroke& stroke) override;
    void onTimerRanOut(bool opponents) override;
    void onTurnPlayed() override;
    void onGameDecided(int winningSide) override;

private:
    void startBotMatch();
    void connectionTimeUp();
    void startTimedGame();
    void endTimedGame(bool timeUp);
    void updatesinglePlayTime();
    void startLog(StrokeLog::Mode mode, int botLevel);

    GamePlay& match;
    // Against the computer.
    Bot* bot = nullptr;
    InternetGate* gate = nullptr;
    // Against the clock.
    SoloClock* clock = nullptr;
    /// The key of the request that began it.
    std::string timedGameStart;

    StrokeLog strokeLog;
    int opponentStrikerId = 0;
    /// Between the power bar's release and the start of the stroke.
    std::optional<float> pullReading;
};
