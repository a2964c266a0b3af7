#pragma once

#include <optional>
#include <vector>

#include "Match/Bot/Shot.h"
#include "carrom/table/Collider.h"

class BoardView;
class PlayerMoves;
class ShotPlan;

/// The computer opponent's search for one stroke. It sweeps the aim in full circles from up to nine places on
/// the baseline, one angle at a time, and reads what the aim predicts. It moves the real striker to do so.
class ShotSearch {
public:
    /// A perfect turn looks for a pot. Any other, and a perfect one that finds none, only looks for a first
    /// contact with a disc of its own.
    ShotSearch(PlayerMoves& moves, ShotPlan& plan, bool perfect);

    /// Tries the next angle. False once the search is over.
    bool step();
    /// Nothing when not even a disc of its own can be reached.
    const std::optional<Shot>& chosenShot() const { return shotChosen; }

    /// A whole number of units along the mover's baseline, legal or not.
    static engine::Vec2 randomSpot(const BoardView& board);

private:
    void rotateAllRoundAndPlayPotted();
    void rotateAllRoundAndPlayOwn();
    void lookForPot();
    void nextPottingCircle();
    void fallBackToOwnSearch();

    void turnAim(float delta);
    bool circleIsComplete(double window) const;
    bool counts(Collider piece) const;
    void placeStriker(engine::Vec2 point);
    Shot currentShot() const;

    PlayerMoves& moves;
    const BoardView& board;
    ShotPlan& plan;
    const std::vector<engine::Vec2> points;
    bool potting;
    DiskType targetType;
    int pointIndex = 0;
    int perfectPointIndex = -1;
    // Of the pots that need a cushion or a second disc, the first found is played, whatever comes later.
    std::vector<Shot> savedShots;
    std::optional<Shot> shotChosen;
};
