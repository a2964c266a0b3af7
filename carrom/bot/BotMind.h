#pragma once

#include <cstdint>

#include "carrom/bot/BotRandom.h"
#include "carrom/bot/BotTurn.h"
#include "carrom/bot/ShotPlan.h"

class BotBoard;

/// What decides the computer opponent's turns: its level's share of perfect turns, its plan of them and its
/// source of chance, all carried from turn to turn of one match. The same match's seed and the same tables
/// make the same turns, on the board and in its replay.
class BotMind {
public:
    BotMind(int perfectShots, std::uint32_t seed) : random(seed), shotPlan(perfectShots) {}

    /// The whole of a turn, from the table as it lies at its start.
    BotTurn decide(BotBoard& board);

private:
    void playBreak(BotBoard& board, BotTurn& turn);
    void moveAroundAndThink(BotBoard& board, BotTurn& turn);
    float decideDisk(const BotBoard& board);
    static float decideOwnDisk(const BotBoard& board);
    static float angleToward(const BotBoard& board, int id);
    void moveAngletoAngle(BotBoard& board, BotTurn& turn, float target);
    float calculateImpulseAndPlayShot(const BotBoard& board);

    BotRandom random;
    ShotPlan shotPlan;
};
