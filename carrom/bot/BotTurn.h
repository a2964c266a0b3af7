#pragma once

#include "engine/core/Geometry.h"

/// One turn of the computer opponent as it has decided it, and how long playing it takes at a person's pace:
/// the board shows it step by step, the replay checks a log against it.
struct BotTurn {
    enum class Kind {
        /// The first stroke of the match: a random spot and a random disc.
        Break,
        /// A stroke that its search chose.
        Chosen,
        /// Nothing of its own could be reached: it turns from where the search left the striker toward its
        /// first piece in the list.
        LastResort,
    };

    static constexpr double kFramesPerSecond = 60;
    static constexpr double kBreakSlideSeconds = 0.3;
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr double kPauseSeconds = 1;
    static constexpr double kOwnSearchPauseSeconds = 3;
    static constexpr double kPullSeconds = 0.5;

    Kind kind = Kind::Break;
    /// The wait before a break.
    double breakDelaySeconds = 0;
    /// The pause before an own search that the plan drew.
    double searchPauseSeconds = 0;
    /// Steps of the search, one a frame.
    int searchSteps = 0;
    /// Where the break's slide ends, before the striker settles on a legal place.
    engine::Vec2 breakSpot;
    /// The slide to the chosen spot: 0 when the striker is there already.
    float slideSeconds = 0;
    /// Where the stroke is played from.
    engine::Vec2 strikerPosition;
    /// What the aim turns to, and the steps, one a frame, that it takes.
    float targetAngle = 0;
    int aimSteps = 0;
    /// The angle that the stroke takes.
    float aimAngle = 0;
    /// Of the power bar: the computer pulls it by whole tenths.
    float reading = 0;

    /// From the start of the turn to the stroke.
    double seconds() const;

    /// From the set-up of the turn to the stroke, at kFramesPerSecond. A board plays each wait of the turn to
    /// the frame, so its stroke comes within these few frames of it.
    double framesToStroke() const;
    static constexpr double kFramesEarly = 2;
    static constexpr double kFramesLate = 4;

    enum class Ending { Played, RunOut, Either };
    /// Whether the stroke comes before a turn timer of `timerSteps` runs out: close to the end either can be.
    Ending endingWithin(int timerSteps) const;
};
