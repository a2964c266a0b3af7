/*
 * Works out positions and scales from the measured room alone, and changes no node. It first tests
 * whether an item button fits between the screen's edge and the rack at full size. If so, the
 * scales stay at 1; if not, it stacks powder, bullseye and rack from the bottom up, each starting
 * from the one below.
 */
#include "Match/Hud/StripLayout.h"

#include <algorithm>

using namespace engine;

namespace {

// Shares of the screen's height on a wide screen.
constexpr float kBullseyeHeight = 0.4f;
constexpr float kPowderHeight = 0.25f;
constexpr float kScoreHeight = 0.65f;
/// Backdrop left between a rack and what stands above or below it.
constexpr float kGap = 8;
/// Below this a button is too small for a thumb.
constexpr float kSmallestItemScale = 0.6f;

}  // namespace

StripLayout StripLayout::of(const Room& room) {
    StripLayout layout;
    const float strip = room.board.minX();
    const float besideRack = strip - room.rack.width;
    const float boardMiddle = room.board.centre().y;

    if (besideRack >= room.itemButton.width) {
        layout.rackY = boardMiddle;
        layout.bullseye = {besideRack / 2, room.screen.height * kBullseyeHeight};
        layout.powder = {besideRack / 2, room.screen.height * kPowderHeight};
        const float scoreY = room.screen.height * kScoreHeight;
        // The score's room reaches as far above its centre as below it. On a screen 1000 high with
        // buttons 100 high, the bullseye ends at 450 and the score is centred at 650, so the room
        // runs from 450 to 850.
        const float belowScore = scoreY - (layout.bullseye.y + room.itemButton.height / 2);
        layout.scoreRoom = {0, scoreY - belowScore, besideRack, 2 * belowScore};
        layout.powerBarRoom = besideRack;
        return layout;
    }

    // For a button 100 wide, a strip of 80 gives 0.8, while a strip of 50 stops at 0.6.
    layout.itemScale = std::clamp(strip / room.itemButton.width, kSmallestItemScale, 1.0f);
    const float item = room.itemButton.height * layout.itemScale;
    layout.powder = {strip / 2, room.bottom + item / 2};
    layout.bullseye = {strip / 2, layout.powder.y + item};
    const float rackBottom = layout.bullseye.y + item / 2 + kGap;
    const float rackTop = room.top - kGap;
    // The limit of 1 lets the rack shrink to fit but not grow when there is height to spare.
    layout.rackScale = std::min((rackTop - rackBottom) / room.rack.height, 1.0f);
    layout.rackY = (rackBottom + rackTop) / 2;
    const float rackWidth = room.rack.width * layout.rackScale;
    const float rackHeight = room.rack.height * layout.rackScale;
    layout.scoreRoom = {0, layout.rackY - rackHeight / 2, strip - rackWidth, rackHeight};
    layout.powerBarRoom = strip - rackWidth;
    return layout;
}
