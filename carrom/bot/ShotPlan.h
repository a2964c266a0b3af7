#pragma once

#include <vector>

class BotRandom;

/// A bag of turns from which the computer opponent draws, so that its share of perfect ones is exact.
class ShotPlan {
public:
    static constexpr int kTurns = 50;

    explicit ShotPlan(int perfectShots) : perfectShots(perfectShots) {}

    /// Whether the next turn is a perfect one. An empty bag is filled again.
    bool draw(BotRandom& random);
    /// For a perfect turn that found no pot.
    void giveBackPerfect();

private:
    int perfectShots;
    std::vector<bool> shotPlan;
};
