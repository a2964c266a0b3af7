/*
 * Lays out one bar to a point, pitch() apart, starting at the node's own position; a value of zero
 * or less gives an empty row.
 */
#include "Widgets/StatBars.h"

#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kFirstYellowBar = 4;
constexpr int kFirstRedBar = 8;

// Indices count from 0, so 3 is the last green bar, 4 to 7 are yellow and 8 is the first red one.
const char* barPicture(int index) {
    if (index < kFirstYellowBar) return "bar_green.png";
    return index < kFirstRedBar ? "bar_yellow.png" : "bar_red.png";
}

}  // namespace

StatBars::StatBars(int value) {
    const float step = pitch();
    for (int i = 0; i < value; ++i) {
        add(Sprite::create(barPicture(i)), {static_cast<float>(i) * step, 0});
    }
}

float StatBars::pitch() {
    return 1.2f * Sprite::create(barPicture(0))->width();
}
