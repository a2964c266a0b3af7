#pragma once

#include <cstdint>
#include <optional>

#include "carrom/bot/AimTurn.h"
#include "carrom/bot/BotBoard.h"
#include "carrom/bot/BotLevel.h"
#include "carrom/bot/BotMind.h"
#include "engine/scene/Node.h"

class PlayerMoves;
class BoardView;

/// The computer opponent. It decides its whole turn at its start, and then plays it on the board's own
/// striker, aim and power bar, at the pace of a person: it thinks, slides the striker, turns the aim, and
/// pulls.
class Bot : public engine::Node {
public:
    /// Takes its level from the opponent's record, and writes its striker there. Its chance follows `seed`.
    Bot(PlayerMoves& moves, std::uint32_t seed);

    void startTurn();
    /// Gives the turn up, wherever it has got to.
    void stop();

    /// The row of "BotLevels.json" for `level`, from 1.
    static BotLevel levelOf(int level);
    /// The table as the opponent sees it at the start of its turn on `board`.
    static BotBoard::Setup sightOf(const BoardView& board);

    /// The turn that it is playing, or played last.
    const BotTurn& turn() const { return decided; }

private:
    void botPlayShot();
    void playBreak();
    void moveAroundAndThink();
    void playChosenShot();
    void rotateAllRoundAndPlayAny();
    void showStriker();
    void slideStriker(engine::Vec2 spot, float seconds, bool animated);

    void moveAngletoAngle();
    void calculateImpulseAndPlayShot();
    void onPowerBarAnimationComplition();

    PlayerMoves& moves;
    const BoardView& board;
    BotLevel level;
    BotMind mind;
    BotTurn decided;
    std::optional<AimTurn> aimTurn;
    bool thinking = false;
};
