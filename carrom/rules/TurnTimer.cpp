#include "carrom/rules/TurnTimer.h"

namespace {
// The nominal length of a step, from which the shrink of each follows.
constexpr float kStep = 0.01f;
constexpr int kFirstBarShrinkFactor = 7;
constexpr float kFirstBarRim = 0.25f;
}  // namespace

int TurnTimer::steps(int seconds) const {
    const float shrink =
        (firstBar.width * kFirstBarShrinkFactor + firstBar.height) * kStep / static_cast<float>(seconds);
    int count = 0;
    for (float width = firstBar.width; width > firstBar.width * kFirstBarRim; width -= shrink) {
        ++count;
    }
    for (float height = firstBar.height; height >= 0; height -= shrink) {
        ++count;
    }
    // The step that finds the first bar used up starts the second.
    ++count;
    for (float width = secondBarWidth; width > 0; width -= shrink) {
        ++count;
    }
    return count + 1;
}
