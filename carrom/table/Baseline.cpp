/*
 * Finds a legal place for the striker on one side's baseline. A drag is held between the ends and
 * inside a narrow band; legality is settled on release, which tests the discs first and the border
 * markers second. When the spot will not do, a search steps sideways in both directions, and fixed
 * baseline points serve as the last resort. The disc positions are taken once, at construction, so
 * discs that move later call for a new object.
 */
#include "carrom/table/Baseline.h"

#include <algorithm>
#include <cmath>

#include "carrom/aim/PhysicsCalculations.h"

using namespace engine;

namespace {

using Calc = PhysicsCalculations;

// What the board's width is divided by.
constexpr float kLeftMarker = 4.4f;
constexpr float kRightMarker = 1.29f;
// The ends lie a little inside the markers: on a board 1000 wide they are at 250 and about 752,
// the markers at about 227 and 775.
constexpr float kLeftEnd = 4;
constexpr float kRightEnd = 1.33f;

// A disc 40 wide gives steps of 4, so a free gap narrower than a step can be passed over.
constexpr float kSearchStepsPerDisk = 10;

}  // namespace

Baseline::Baseline(const BoardGeometry& geometry, Seat seat, std::vector<Vec2> disks)
    : geometry(geometry), seat(seat), disks(std::move(disks)) {}

Vec2 Baseline::leftBorderMarker() const {
    return {geometry.board.width / kLeftMarker, moverBaselineY()};
}

Vec2 Baseline::rightBorderMarker() const {
    return {geometry.board.width / kRightMarker, moverBaselineY()};
}

Vec2 Baseline::endOf(Direction direction) const {
    return {geometry.board.width / (direction == kLeft ? kLeftEnd : kRightEnd), moverBaselineY()};
}

bool Baseline::isOverLappingWithStriker(Vec2 striker) const {
    const float strikerRadius = Calc::calculateRadiusOfSprite(geometry.striker);
    const float diskRadius = Calc::calculateRadiusOfSprite(geometry.disk);
    return std::ranges::any_of(disks, [&](Vec2 disk) {
        return Calc::isSpritesOverLapping(striker, strikerRadius, disk, diskRadius);
    });
}

bool Baseline::isLeftBorderOverLappingWithStriker(Vec2 striker) const {
    return overlapsBorder(striker, kLeft);
}

bool Baseline::isRightBorderOverLappingWithStriker(Vec2 striker) const {
    return overlapsBorder(striker, kRight);
}

// A marker is the size of a disc. Whatever lies beyond it counts too, so that no search runs past it.
bool Baseline::overlapsBorder(Vec2 striker, Direction direction) const {
    // Half a striker plus half a marker. On a board 1000 wide, with a striker of 50 and discs of
    // 40, this is 45, and the left border begins at x of about 272.
    const float clearance = (geometry.striker.width + geometry.disk.width) / 2;
    return direction == kLeft ? striker.x <= leftBorderMarker().x + clearance
                              : striker.x >= rightBorderMarker().x - clearance;
}

std::optional<Vec2> Baseline::dragged(Vec2 point) const {
    // Negating the whole test makes a NaN x give nothing as well. The ends themselves are
    // excluded.
    if (!(point.x > endOf(kLeft).x && point.x < endOf(kRight).x)) return std::nullopt;
    const float y = moverBaselineY();
    return Vec2{point.x, std::clamp(point.y, y - dragBand(), y + dragBand())};
}

Vec2 Baseline::released(Vec2 point) const {
    // A covered point is searched from even when it also lies past a marker.
    if (isOverLappingWithStriker(point)) return findIdealLocation(point, point);
    for (const Direction direction : {kLeft, kRight}) {
        if (!overlapsBorder(point, direction)) continue;
        const Vec2 end = endOf(direction);
        // The rightward search starts from the end, but the leftward one from the point itself.
        return isOverLappingWithStriker(end) ? findIdealLocation(point, end) : end;
    }
    return point;
}

std::optional<Vec2> Baseline::firstFree(std::span<const Vec2> points) const {
    const auto free = std::ranges::find_if(points, [this](Vec2 p) { return !isOverLappingWithStriker(p); });
    return free != points.end() ? std::optional(*free) : std::nullopt;
}

std::optional<Vec2> Baseline::findPossibleLocation(Vec2 from, Direction direction) const {
    // A search that starts past the opposite border must first leave it, so spots still inside
    // that border are skipped.
    const Direction behind = direction == kLeft ? kRight : kLeft;
    const Vec2 step{static_cast<float>(direction) * geometry.disk.width / kSearchStepsPerDisk, 0};
    for (Vec2 spot = from + step; !overlapsBorder(spot, direction); spot += step) {
        if (!isOverLappingWithStriker(spot) && !overlapsBorder(spot, behind)) return spot;
    }
    // The end is accepted although it may lie within the border's clearance, which the loop never
    // enters.
    const Vec2 end = endOf(direction);
    return isOverLappingWithStriker(end) ? std::nullopt : std::optional(end);
}

Vec2 Baseline::findIdealLocation(Vec2 striker, Vec2 strikerHome) const {
    const auto distanceTo = [striker](Vec2 point) { return Calc::calculateDistance(striker, point); };
    const std::optional<Vec2> right = findPossibleLocationAtRightWithStriker(strikerHome);
    const std::optional<Vec2> left = findPossibleLocationAtLeftWithStriker(striker);
    // Distance is measured from where the striker was let go, and a tie goes to the right.
    if (right && left) return distanceTo(*right) <= distanceTo(*left) ? *right : *left;
    if (right || left) return right ? *right : *left;

    std::vector<Vec2> points = geometry.baselinePoints(seat);
    std::ranges::stable_sort(points, {}, distanceTo);
    // When discs cover all the points, the nearest one is still returned, so callers get a place
    // in any case.
    return firstFree(points).value_or(points.front());
}
