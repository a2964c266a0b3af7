/*
 * Puts the striker on legal spots of the baseline, at once or with a short slide. placingFactor is
 * 1 from a grab or the start of a slide until putDown(), where each way of placing ends.
 * slideTarget holds a value just while a slide is under way, so that finish() can cut it short.
 */
#include "Match/Stroke/StrikerPlacement.h"

#include <algorithm>

#include "Match/Aim/Aim.h"
#include "Match/Board/Table.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {
constexpr float kSlideSeconds = 0.2f;
}

StrikerPlacement::StrikerPlacement(Table& table, Aim& aim, const Turns& turns)
    : table(table), aim(aim), turns(turns) {}

// Built anew on each call, because the mover's seat and the positions of the discs change between
// calls.
Baseline StrikerPlacement::baseline() const {
    return {table.geometry(), turns.moverSeat(), table.diskPositions()};
}

void StrikerPlacement::rePositionStriker(std::span<const Vec2> points) {
    const std::optional<Vec2> free = baseline().firstFree(points);
    // The points must not be empty: with none free, the index is a remainder by their number.
    const Vec2 spot = free ? *free : points[random32() % points.size()];
    table.putStrikerAt(spot);
    putDown(spot);
}

void StrikerPlacement::strikerGrabbed() {
    stopSliding();
    table.striker().placingFactor = 1;
    aim.removeAllLineObjects();
    table.bigStriker().setPosition(table.striker().position());
    table.bigStriker().setVisible(true);
}

void StrikerPlacement::updateStrikerPosition(Vec2 point) {
    const Baseline line = baseline();
    const std::optional<Vec2> spot = line.dragged(point);
    // Without a spot for this point, the striker stays where the last move left it.
    if (!spot) return;
    table.striker().setPosition(*spot);
    table.bigStriker().setPosition(*spot);
    table.striker().setFaint(line.isLeftBorderOverLappingWithStriker(*spot) ||
                             line.isRightBorderOverLappingWithStriker(*spot));
}

void StrikerPlacement::arrangeStrikerAtTouchEndWithAnimation(bool animated) {
    const Vec2 letGoAt = table.striker().position();
    const Vec2 spot = baseline().released(letGoAt);
    if (animated && spot != letGoAt) return findIdealLocationWithAnimation(spot);
    onStrikerAnimationComplitionWithAnimation(spot, animated);
}

void StrikerPlacement::findIdealLocationWithAnimation(Vec2 spot) {
    Striker& striker = table.striker();

    // Has to come before the new target is stored, since stopSliding() clears slideTarget.
    stopSliding();
    slideTarget = spot;
    striker.placingFactor = 1;
    table.bigStriker().setVisible(false);
    striker.runAction(act::sequence(act::moveTo(kSlideSeconds, spot), act::call([this, spot] {
                                        onStrikerAnimationComplitionWithAnimation(spot, true);
                                    })));
}

void StrikerPlacement::onStrikerAnimationComplitionWithAnimation(Vec2 spot, bool redraw) {
    putDown(spot);
    aim.drawLine(0, redraw);
}

// As the table would show it if it stepped while the pieces rest: the striker's body passes through those of
// the discs, and every step that finds them overlapping makes it faint, until they part.
void StrikerPlacement::showPassingOverDiscs() {
    Striker& striker = table.striker();
    const float reach = BoardGeometry::bodyRadius(table.geometry().striker) +
                        BoardGeometry::bodyRadius(table.geometry().disk);
    const bool over =
        striker.placingFactor != 0 && std::ranges::any_of(table.pieces(), [&](const Disk* disk) {
            // With body radii of 20 and 15 the reach is 35: centres 34 apart count as over, 35
            // apart do not.
            return (disk->position() - striker.position()).length() < reach;
        });
    if (over) {
        striker.setFaint(true);
    } else if (overDisc) {
        // Cleared just on the frame where an overlap ends. Clearing it on each frame without one
        // would wipe the faintness that updateStrikerPosition() sets at the borders.
        striker.setFaint(false);
    }
    overDisc = over;
}

void StrikerPlacement::finish() {
    const Striker& striker = table.striker();
    // A slide ends at its target, and a striker still held goes to the spot that a release would
    // choose. With no placing under way nothing moves.
    if (striker.placingFactor != 0) putDown(slideTarget.value_or(baseline().released(striker.position())));
}

void StrikerPlacement::putDown(Vec2 point) {
    // Comes first, or a slide still running would carry the striker away from the point.
    stopSliding();
    Striker& striker = table.striker();
    striker.setPosition(point);
    striker.placingFactor = 0;
    striker.setFaint(false);
    table.bigStriker().setVisible(false);
}

void StrikerPlacement::stopSliding() {
    table.striker().stopAllActions();
    slideTarget.reset();
}
