#pragma once

#include <optional>
#include <random>

#include "Match/Board/BoardLayer.h"
#include "tests/driver/Driver.h"

/// Plays the local side of whatever match is running, by touches alone. It has a random source of its own.
///
/// The game runs on while it acts, so a turn can time out and the match can end under its hands. Each act
/// then does nothing and answers false.
class ScriptedPlayer {
public:
    struct Plan {
        float strikerX = 0;
        /// The direction of the stroke in radians; pi / 2 is straight up.
        double heading = 0;
        /// How far the power bar is pulled, from 0 to 1.
        float pull = 0;
    };

    /// The chances in each turn.
    struct Habits {
        double wildStroke = 0;
        double timeOut = 0;
        double item = 0;
    };

    explicit ScriptedPlayer(Driver& game, std::uint32_t seed = 1) : game(game), random(seed) {}

    /// Null outside a match. Do not keep it across frames.
    static BoardLayer* board();
    /// The board is waiting for this player.
    static bool canPlay();

    /// One stroke, or a wait for the time-out. Returns as soon as the pieces roll or the time is up.
    void playTurn(const Habits& habits);
    void playTurn() { playTurn({}); }
    /// Takes turns until the match is over or left; false when `seconds` of game time pass first.
    [[nodiscard]] bool playMatch(const Habits& habits, float seconds = 4 * 3600);

    /// The easiest pot that the aim predicts, else a stroke that at least touches the right colour.
    Plan bestPlan();
    Plan wildPlan();
    bool play(const Plan& plan);

    bool placeStriker(float x);
    bool aimAlong(double heading);
    /// At a point on the board.
    bool aimAt(engine::Vec2 point);
    bool pull(float share);
    bool useBullseye();
    bool usePowder();

private:
    std::optional<Plan> easiestPot() const;
    bool tapItem(const ItemButton& button);
    double uniform(double low, double high);

    Driver& game;
    std::mt19937 random;
};
