#pragma once

#include <optional>
#include <vector>

#include "carrom/bot/Shot.h"
#include "carrom/table/Collider.h"

class BotBoard;
class BotRandom;
class ShotPlan;

/// The computer opponent's search for one stroke. It sweeps the aim in full circles from up to nine places on
/// the baseline, one angle at a time, and reads what the aim predicts.
class ShotSearch {
public:
    /// A perfect turn looks for a pot. Any other, and a perfect one that finds none, only looks for a first
    /// contact with a disc of its own.
    ShotSearch(BotBoard& board, BotRandom& random, ShotPlan& plan, bool perfect);

    /// Tries the next angle. False once the search is over.
    bool step();
    /// Nothing when not even a disc of its own can be reached.
    const std::optional<Shot>& chosenShot() const { return shotChosen; }

    /// A whole number of units along the mover's baseline, legal or not.
    static engine::Vec2 randomSpot(const BotBoard& board, BotRandom& random);

private:
    void rotateAllRoundAndPlayPotted();
    void rotateAllRoundAndPlayOwn();
    void lookForPot();
    void nextPottingCircle();
    void fallBackToOwnSearch();

    void turnAim(float delta);
    bool circleIsComplete(double window) const;
    bool counts(Collider piece) const;
    Shot currentShot() const;

    BotBoard& board;
    BotRandom& random;
    ShotPlan& plan;
    bool potting;
    DiskType targetType;
    int pointIndex = 0;
    int perfectPointIndex = -1;
    // Of the pots that need a cushion or a second disc, the first found is played, whatever comes later.
    std::vector<Shot> savedShots;
    std::optional<Shot> shotChosen;
};
