#pragma once

#include <span>
#include <vector>

#include "carrom/aim/AimPredictor.h"
#include "carrom/rules/Turns.h"
#include "carrom/table/Baseline.h"
#include "carrom/table/PlacedDisk.h"
#include "carrom/table/TablePhysics.h"

/// The table as the computer opponent sees it while it thinks about a turn: the discs as they lie when the
/// turn begins, its striker, which it may put anywhere on its baseline, and an aim that it turns and reads as
/// the board's own aim would, without drawing. Nothing here moves a disc.
class BotBoard {
public:
    using Vec2 = engine::Vec2;

    struct Setup {
        std::vector<PlacedDisk> layout;
        /// Where the striker stands as the turn begins.
        Vec2 strikerPosition;
        Turns turns;
        /// With the computer's striker's aim length.
        AimPredictor::Measures measures;
        bool backshotsAllowed = true;
        bool isBreakShot = false;
    };

    explicit BotBoard(const Setup& setup);

    const Turns& turnOrder() const { return turns; }
    bool isBreakShot() const { return breakShot; }
    /// The discs in play, by id, in the order of the board's pieces.
    std::span<const int> pieces() const { return table.pieces(); }
    Vec2 diskPosition(int id) const { return table.disk(id).position(); }
    const std::vector<Vec2>& baselinePoints() const { return points; }
    Baseline baseline() const;

    Vec2 strikerPosition() const { return table.striker().position(); }
    /// Lets the striker go at `spot`: it stands at the nearest legal place, and the aim is predicted again.
    void placeStriker(Vec2 spot);

    float aimAngle() const { return angle; }
    /// The angle that a stroke now would take.
    float legalAngle() const { return lastLegalAngle; }
    /// Sets the aim without predicting it.
    void setAimAngle(float value) { angle = value; }
    /// Turns the aim by `delta` and predicts it at a glance. A back shot that the room bars is refused: the
    /// angle moves on, but the prediction stays that of the last legal aim.
    void turnAim(float delta);
    const AimPrediction& aimPrediction() const { return prediction; }
    /// What the aim predicts in full, as it is drawn, along the last legal aim.
    AimPrediction drawnPrediction() const;
    bool isLegal(float value) const;

private:
    AimPrediction predict(AimPredictor::Detail detail) const;

    TablePhysics table;
    Turns turns;
    AimPredictor::Measures measures;
    bool backshotsAllowed;
    bool breakShot;
    std::vector<Vec2> points;
    float angle;
    float lastLegalAngle;
    AimPrediction prediction;
};
