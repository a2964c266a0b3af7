/*
 * Derives the places on the table from the sizes of the board and its pictures: cushions, pockets,
 * baselines, starting layout and the room for a text. Nothing is stored beyond those sizes, so
 * each call computes its answer afresh. Pocket bodies and layout points are snapped to a fine
 * binary grid, so that turning the board through 180 degrees need not introduce rounding
 * differences.
 */
#include "carrom/table/BoardGeometry.h"

#include <algorithm>
#include <cmath>

#include "carrom/aim/PhysicsCalculations.h"

using namespace engine;

namespace {

constexpr float kBoardToCushionBox = 1.07f;
constexpr float kCushionBorder = 5;
constexpr float kPocketInset = 0.0525f;
constexpr float kHoleInset = 0.072f;
constexpr float kLowerBaseline = 0.2f;
constexpr float kUpperBaseline = 0.8f;
// A power of two, so that dividing by it is exact in binary floating point. Another divisor would
// leave rounding errors in the snapped coordinates.
constexpr float kSnapsPerUnit = 1024;

// In fractions of the board.
constexpr std::array<Vec2, kDiskCount> kLayout{{
    {0.5f, 0.5f},       {0.4995f, 0.4553f}, {0.5005f, 0.4103f}, {0.5385f, 0.524f},  {0.5766f, 0.5492f},
    {0.463f, 0.5232f},  {0.4216f, 0.5453f}, {0.583f, 0.458f},   {0.4986f, 0.5964f}, {0.4178f, 0.4549f},
    {0.5426f, 0.4336f}, {0.5398f, 0.4782f}, {0.5796f, 0.5026f}, {0.5403f, 0.5769f}, {0.5004f, 0.5507f},
    {0.4602f, 0.5724f}, {0.419f, 0.5006f},  {0.458f, 0.4777f},  {0.4585f, 0.4309f},
}};

// What the board's width is divided by. The lower points alternate outwards; the upper ones, which the
// computer opponent sweeps, run to the left and then to the right.
constexpr std::array kLowerDivisors{2.0f, 2.35f, 1.75f, 2.8f, 1.58f, 3.3f, 1.44f, 4.0f, 1.33f};
constexpr std::array kUpperDivisors{2.0f, 2.35f, 2.8f, 3.3f, 4.0f, 1.75f, 1.58f, 1.44f, 1.33f};

// A grid around the centre, nearest first. A disc covers at most four of its places, so with 81 of them
// one is always free. `towards` orients it, so that a mirrored board gets the mirrored grid.
std::vector<Vec2> gridAround(Vec2 centre, Vec2 towards, float spacing) {
    constexpr int kReach = 4;
    // Turning the board moves `towards` to the other side of the centre and flips this sign. Each
    // offset is then the negative of its counterpart, at the same index.
    const float step = towards.y < centre.y ? spacing : -spacing;
    std::vector<Vec2> offsets;
    for (int row = -kReach; row <= kReach; ++row) {
        for (int column = -kReach; column <= kReach; ++column) {
            offsets.push_back(Vec2{static_cast<float>(column), static_cast<float>(row)} * step);
        }
    }
    // Many offsets are equally long. The stable sort keeps them in the order they were made, so
    // the mirrored grid is tried in the mirrored order; the centre itself comes first.
    std::ranges::stable_sort(offsets, {}, &Vec2::length);
    for (Vec2& offset : offsets) {
        offset += centre;
    }
    return offsets;
}

}  // namespace

Size BoardGeometry::playingArea() const {
    // A board 1070 wide gives 1070 / 1.07 - 10 = 990.
    return {board.width / kBoardToCushionBox - 2 * kCushionBorder,
            board.height / kBoardToCushionBox - 2 * kCushionBorder};
}

bool BoardGeometry::isOnBoard(Vec2 point) const {
    const Size area = playingArea();
    // Centres the area on the board: with 1070 and 990 the corner is at 40.
    const Vec2 corner = board.centre() - area.centre();
    return Rect{corner.x, corner.y, area.width, area.height}.contains(point);
}

std::array<BoardGeometry::Pocket, 4> BoardGeometry::pockets() const {
    // One corner is snapped and the other three are reflected from it, which keeps the four bodies
    // symmetrical.
    const Vec2 left = snapped(board.at(kPocketInset, kPocketInset));
    const Vec2 right = {board.width - left.x, left.y};
    const Vec2 leftHole = board.at(kHoleInset, kHoleInset);
    const Vec2 rightHole = board.at(1 - kHoleInset, kHoleInset);
    // The order matters: TablePhysics numbers its pocket bodies by these indices, and StrokeRun
    // reports them to its listener.
    return {{{"upper_right", mirrored(left), mirrored(leftHole)},
             {"upper_left", mirrored(right), mirrored(rightHole)},
             {"lower_right", right, rightHole},
             {"lower_left", left, leftHole}}};
}

std::vector<Vec2> BoardGeometry::mirrored(std::vector<Vec2> points) const {
    for (Vec2& point : points) {
        point = mirrored(point);
    }
    return points;
}

Vec2 BoardGeometry::snapped(Vec2 point) {
    // An x of 100.3 becomes 102707 / 1024, about 100.2998.
    return Vec2{std::round(point.x * kSnapsPerUnit), std::round(point.y * kSnapsPerUnit)} / kSnapsPerUnit;
}

std::vector<Vec2> BoardGeometry::layoutPoints() const {
    std::vector<Vec2> points;
    points.reserve(kLayout.size());
    for (const Vec2 fraction : kLayout) {
        points.push_back(snapped(board.at(fraction.x, fraction.y)));
    }
    return points;
}

// The order of the points is the order of preference. `points` needs at least two entries for the
// fallback, and `otherDisks` must leave out the disc being placed, or its own old place would
// count as taken.
Vec2 BoardGeometry::placeForDisk(std::span<const Vec2> points, std::span<const Vec2> otherDisks) const {
    const float radius = PhysicsCalculations::calculateRadiusOfSprite(disk);
    const auto isDiskOverLapping = [&](Vec2 point) {
        return std::ranges::any_of(otherDisks, [&](Vec2 other) {
            return PhysicsCalculations::isSpritesOverLapping(point, radius, other, radius);
        });
    };
    if (const auto point = std::ranges::find_if_not(points, isDiskOverLapping); point != points.end())
        return *point;

    const std::vector<Vec2> grid = gridAround(points[0], points[1], disk.width);
    // Eighteen other discs cover at most 72 of the 81 places, so the result is used without a
    // check for the end.
    return *std::ranges::find_if_not(grid, isDiskOverLapping);
}

engine::Rect BoardGeometry::textBehindNearBaseline() const {
    // Room beside a painted hole's middle, for the hole and the round end of a text's plate.
    constexpr float kHoleClearance = 0.085f;
    const float strikerBottom = baselineY(Seat::Lower) - striker.height / 2;
    const auto holes = pockets();
    const float nearestHole =
        std::ranges::min(holes, {}, [](const Pocket& pocket) { return pocket.hole.x; }).hole.x;
    // On a board 1000 wide the leftmost hole is at 72, so the text starts at 157 and is 1000 - 314
    // = 686 wide.
    const float clearOfHoles = nearestHole + kHoleClearance * board.width;
    return {clearOfHoles, 0, board.width - 2 * clearOfHoles, strikerBottom};
}

float BoardGeometry::baselineY(Seat seat) const {
    return board.height * (seat == Seat::Lower ? kLowerBaseline : kUpperBaseline);
}

std::vector<Vec2> BoardGeometry::baselinePoints(Seat seat) const {
    std::vector<Vec2> points;
    // The first divisor is 2, the middle of the board, and TablePhysics relies on that when it
    // first places the striker.
    for (const float divisor : seat == Seat::Lower ? kLowerDivisors : kUpperDivisors) {
        points.push_back({board.width / divisor, baselineY(seat)});
    }
    return points;
}
