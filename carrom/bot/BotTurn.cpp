#include "carrom/bot/BotTurn.h"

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
