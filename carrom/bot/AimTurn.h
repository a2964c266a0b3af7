#pragma once

/// The computer opponent's turn of the aim towards the angle it has chosen, as a person would turn it: from
/// straight ahead, one small step at a time, the short way up to 4.7 and down through 0 beyond. The angle
/// that each step reaches is the aim's, float for float, wherever the turn is played.
class AimTurn {
public:
    static constexpr float turnStep = 0.02f;

    /// A target below 0, behind the striker's line, is turned to as its mirror in the horizontal.
    explicit AimTurn(float target);

    float aimAngle() const { return angle; }
    /// Turns one step. True once the aim has arrived, and then stands on the target itself.
    bool step();

private:
    bool moveAngleToRight();
    bool moveAngleToLeft();

    float targetAngle;
    float angle;
    bool right;
    bool wrappedThroughZero = false;
};
