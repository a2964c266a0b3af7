#pragma once

#include <optional>

#include "Match/Bot/BotLevel.h"
#include "Match/Bot/ShotPlan.h"
#include "Match/Bot/ShotSearch.h"
#include "engine/scene/Node.h"

class Disk;
class PlayerMoves;
class BoardView;

/// The computer opponent. It plays the upper side with the board's own striker, aim and power bar, at the
/// pace of a person: it thinks, slides the striker, turns the aim, and pulls.
class Bot : public engine::Node {
public:
    /// Takes its level from the opponent's record, and writes its striker there.
    explicit Bot(PlayerMoves& moves);

    void startTurn();
    /// Gives the turn up, wherever it has got to.
    void stop();

private:
    void botPlayShot();
    void playBreak();
    void decideDisk();
    void moveAroundAndThink();
    void searchEveryFrame();
    void showStriker();
    void playChosenShot(const Shot& shot);
    void rotateAllRoundAndPlayAny();
    void decideOwnDisk();
    void slideStriker(engine::Vec2 spot, float seconds, bool animated, const std::function<void()>& then);

    void aimAt(const Disk& disk);
    void moveAngletoAngle(float target);
    bool moveAngleToRight();
    bool moveAngleToLeft();
    void calculateImpulseAndPlayShot();
    void onPowerBarAnimationComplition(float reading);

    PlayerMoves& moves;
    const BoardView& board;
    BotLevel level;
    ShotPlan shotPlan;
    std::optional<ShotSearch> search;
    float targetAngle = 0;
    bool wrappedThroughZero = false;
};
