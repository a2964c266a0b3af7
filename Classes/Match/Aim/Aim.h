#pragma once

#include <numbers>

#include "Match/Aim/AimView.h"
#include "carrom/aim/AimPredictor.h"
#include "carrom/table/Stroke.h"

class Table;

/// The mover's aim: its angle, what it is predicted to do, and its picture on the board.
class Aim {
public:
    /// An aim angle points away from the stroke, so these two aim straight across the board.
    static constexpr float lowerAimStart = -std::numbers::pi_v<float> / 2;
    static constexpr float upperAimStart = std::numbers::pi_v<float> / 2;

    /// With `warnsOfFouls`, the line turns red on a disc that the mover should leave alone.
    /// Draws on the board sprite of `table`, which it otherwise only reads.
    Aim(Table& table, const Turns& turns, bool warnsOfFouls);

    /// Points the aim straight ahead of the mover, and takes its picture away.
    void reset();
    /// Turns the aim by `delta` and predicts it. A back shot that the room bars is refused: the angle moves
    /// on, but the prediction, the picture and the stroke stay those of the last legal aim.
    void drawLine(float delta, bool newDrawNode = true);
    void removeAllLineObjects() { view.clear(); }

    /// Brings the prediction up to date, and answers the stroke along the last legal aim when the power bar
    /// is let go at `reading`.
    Stroke commit(float reading, float shotPower, bool powder);

    /// What a striker at `start` would do, without any change to the aim.
    AimPredictor trace(engine::Vec2 start, double heading, AimPredictor::Detail detail) const;
    bool isLegal(float angle) const;
    /// The angle that a stroke now would take.
    float legalAngle() const { return lastLegalAngle; }
    /// What the aim needs of the table and of its pictures: the sizes of the markers are part of the
    /// prediction.
    AimPredictor::Measures measures() const;

    /// Radians.
    float aimAngle = lowerAimStart;
    /// The length of the guide that leaves the aimed disc.
    float aimLength = 0;
    AimPrediction prediction;

private:
    AimPredictor::Detail drawnDetail() const;
    void predict(bool draw);
    bool isBackshot(float angle) const;
    bool isWrongTarget(Collider target) const;

    const Table& table;
    const Turns& turns;
    bool warnsOfFouls;
    AimView view;
    float lastLegalAngle = lowerAimStart;
};
