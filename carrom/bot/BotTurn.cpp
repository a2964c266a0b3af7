#include "carrom/bot/BotTurn.h"

namespace {
// The computer starts when the turn's aim is first drawn, this long after the turn's set-up.
constexpr double kSetUpSeconds = 0.1;
// A timer runs out on its last step, give or take the frame on which it started.
constexpr double kTimerFrames = 1;
}  // namespace

double BotTurn::seconds() const {
    const double searching = searchPauseSeconds + searchSteps / kFramesPerSecond;
    const double aiming = aimSteps / kFramesPerSecond + kPauseSeconds + kPullSeconds;
    switch (kind) {
        case Kind::Break: return breakDelaySeconds + kBreakSlideSeconds + kPauseSeconds + aiming;
        case Kind::Chosen: return searching + slideSeconds + kPauseSeconds + aiming;
        case Kind::LastResort: return searching + aiming;
    }
    return 0;
}

double BotTurn::framesToStroke() const {
    return (kSetUpSeconds + seconds()) * kFramesPerSecond;
}

BotTurn::Ending BotTurn::endingWithin(int timerSteps) const {
    const double stroke = framesToStroke();
    if (stroke + kFramesLate < timerSteps - kTimerFrames) return Ending::Played;
    if (stroke - kFramesEarly > timerSteps + kTimerFrames) return Ending::RunOut;
    return Ending::Either;
}
