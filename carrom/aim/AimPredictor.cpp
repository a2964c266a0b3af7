/*
 * Traces a whole aim during construction and leaves the result in `prediction` and `sketch`.
 * drawAimWith() casts the striker's first leg and hands it to drawAngleLine() at a disc or to
 * drawInBoundLine() at a wall; the latter goes on bounce by bounce and calls drawAngleLine()
 * itself once a disc is met. The disc's own run continues in drawSubAngleLine(). Each step turns
 * the hit that ended one leg into the start and heading of the next. The prediction is filled at
 * every level of detail, while bands and markers depend on it.
 */
#include "carrom/aim/AimPredictor.h"

#include <algorithm>
#include <cmath>

#include "carrom/aim/PhysicsCalculations.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

using Calc = PhysicsCalculations;

// The striker's width is divided by these to give how far the edge rays lie from the centre ray.
constexpr float LINE_WIDTH = 2.2f;
constexpr float ANGLE_LINE_WIDTH = 3.2f;

constexpr float kMainBandRadius = 34;
constexpr float kStrikerBandRadius = 33;
constexpr float kDiskBandRadius = 25;

constexpr Collider kStriker{Collider::Kind::Striker};

// The normal stands across the wall, so a normal mostly along y means a horizontal wall; a tie
// counts as horizontal too.
bool isHorizontal(Vec2 wallNormal) {
    return std::abs(wallNormal.y) >= std::abs(wallNormal.x);
}

// Two equal points have no direction between them, so the caller's heading stands in.
double headingOf(Vec2 from, Vec2 to, double whenEqual) {
    return from == to ? whenEqual : Calc::calculateAngle(from, to);
}

// The index starts at -1, so the first heading lands in entry 0. After the fifth the index still
// advances but the heading is dropped.
void record(AimPrediction::Angles& angles, int& index, double heading) {
    if (++index < std::ssize(angles)) angles[index] = heading;
}

}  // namespace

Vec2 AimPredictor::Leg::at(float distance) const {
    return Calc::calculatePointAtDistanceWithAngle(start, heading, distance);
}

AimPredictor::AimPredictor(const Measures& measures, RayCaster rayCaster, Detail detail, Vec2 start,
                           double heading)
    : measures(measures), rayCaster(std::move(rayCaster)), detail(detail) {
    // The striker's own collider is ignored because the rays start where it stands.
    drawAimWith(trace(start, heading, measures.geometry.striker.width / LINE_WIDTH, {kStriker}));
}

// The striker, from the baseline to the first thing that it touches.
void AimPredictor::drawAimWith(Leg leg) {
    // drawInBoundLine() overwrites hitNodes[0] after each bounce, while firstHit keeps this first
    // contact.
    prediction.hitNodes[0] = sketch.firstHit = leg.hit.collider;
    if (detail == Detail::Guide) {
        // The shortened length is also what the contact or bounce point is later worked out from,
        // not just the drawing.
        leg.length = std::max(leg.length - 1, 0.0f);
    } else if (bullseye() && leg.length > measures.strikerMarkerSize) {
        leg.length -= measures.strikerMarkerSize / 2;
        sketch.bands.push_back({leg.start, leg.end(), kMainBandRadius});
    }

    if (leg.hit.collider.isDisk()) {
        drawAngleLine(leg, true);
    } else if (leg.hit.collider.isWall()) {
        drawInBoundLine(leg);
    } else if (detail == Detail::Guide) {
        sketch.bands.push_back({leg.start, leg.end(), kMainBandRadius});
        sketch.strikerMarkers.push_back(leg.end());
    }
}

// The disc at the end of the striker's leg, up to the first thing that it touches.
void AimPredictor::drawAngleLine(const Leg& strikerLeg, bool direct) {
    const Collider aimed = strikerLeg.hit.collider;
    const Vec2 centre = strikerLeg.hit.centre;
    const Vec2 contact = ghostBall(strikerLeg, measures.geometry.striker, measures.geometry.disk);
    // The disc leaves along the line from the striker's centre at contact to its own: from (0, 0)
    // to (3, 3) that is 45 degrees.
    const Leg leg = traceDisk(centre, headingOf(contact, centre, strikerLeg.heading), aimed);
    prediction.hitNodes[1] = leg.hit.collider;
    prediction.targetHitAngle = leg.heading;

    if (bullseye()) {
        sketch.strikerMarkers.push_back(contact);
        sketchDiskLeg(leg);
    } else if (detail == Detail::Guide && direct) {
        sketchStrikerStop(strikerLeg.start, contact, kStrikerBandRadius);
        drawAimLine(leg);
    }

    // A pocket, or nothing within reach, ends the disc's run here, and hitNodes[2] keeps its
    // default.
    if (leg.hit.collider.isDisk() || leg.hit.collider.isWall()) drawSubAngleLine(leg, aimed);
}

// The short guide that leaves the aimed disc.
void AimPredictor::drawAimLine(const Leg& diskLeg) {
    sketch.bands.push_back({diskLeg.start, diskLeg.at(measures.aimLength), kDiskBandRadius});
}

// The striker, from wall to wall.
void AimPredictor::drawInBoundLine(Leg leg) {
    static constexpr WallLimits kLimits{.bottom = 8.9f, .top = 1.032f, .left = 9.2f, .right = 1.034f};
    const Size striker = measures.geometry.striker;
    int& bounces = prediction.aimHitFlags[0];

    // The counter lives in the prediction, so each return leaves the number of bounces made.
    for (bounces = 1; bounces <= kMaxStrikerBounces; ++bounces) {
        const Vec2 bounce = bouncePoint(leg, striker, kLimits);
        if (detail == Detail::Guide && bounces == 1) sketchStrikerStop(leg.start, bounce, kMainBandRadius);

        // Nothing is ignored after a bounce, so the striker's path may come back to its own
        // collider at the starting place; that is no wall and ends the run.
        leg = trace(bounce, reflected(leg), striker.width / LINE_WIDTH, {});
        const Collider next = prediction.hitNodes[0] = leg.hit.collider;
        record(prediction.strikerAngles, prediction.strikerAngleIndex, leg.heading);

        const bool roomForMarker = leg.length > measures.strikerMarkerSize;
        if (roomForMarker && !next.isPocket()) leg.length -= measures.strikerMarkerSize / 2.5f;
        if (bullseye()) {
            sketch.strikerMarkers.push_back(bounce);
            if (roomForMarker || next.isPocket())
                sketch.bands.push_back({bounce, leg.end(), kStrikerBandRadius});
            if (next.isStriker()) sketch.strikerMarkers.push_back(ghostBall(leg, striker, striker));
        }

        if (next.isDisk()) drawAngleLine(leg, false);
        if (!next.isWall() || detail == Detail::Glance) return;
    }
    log("break it");
}

// The aimed disc from wall to wall, or else the disc that it hits.
void AimPredictor::drawSubAngleLine(Leg leg, Collider aimed) {
    static constexpr WallLimits kLimits{.bottom = 11.3f, .top = 1.033f, .left = 11.5f, .right = 1.034f};
    const Size disk = measures.geometry.disk;
    int& contacts = prediction.aimHitFlags[1];

    // Only a run from wall to wall repeats. If the first contact is with another disc, a single
    // leg follows, in the direction in which that disc is pushed.
    for (contacts = 1;; ++contacts) {
        const bool atWall = leg.hit.collider.isWall();
        const Vec2 contact = atWall ? bouncePoint(leg, disk, kLimits) : ghostBall(leg, disk, disk);
        // The leg after a hit on a disc starts at the contact point, so the struck disc must be
        // ignored as well, or the rays would end on it at once.
        leg = atWall ? traceDisk(contact, reflected(leg), aimed)
                     : traceDisk(contact, headingOf(contact, leg.hit.centre, leg.heading), aimed,
                                 leg.hit.collider);
        const Collider next = prediction.hitNodes[2] = leg.hit.collider;
        record(prediction.targetAngles, prediction.targetAngleIndex, leg.heading);

        const bool goesOn = atWall && contacts < kMaxDiskContacts && detail != Detail::Glance;
        if (bullseye()) {
            sketch.diskMarkers.push_back(contact);
            sketchDiskLeg(leg);
            if (goesOn && next.isDisk()) sketch.diskMarkers.push_back(ghostBall(leg, disk, disk));
        }
        if (!goesOn || !next.isWall()) return;
    }
}

AimPredictor::Leg AimPredictor::trace(Vec2 start, double heading, float halfWidth,
                                      std::initializer_list<Collider> ignored) const {
    Leg leg{.start = start, .heading = heading, .length = measures.reach};
    // Taken before the loop, because end() depends on the length, which the loop shortens.
    const Vec2 far = leg.end();
    for (const float offset : {0.0f, -halfWidth, halfWidth}) {
        const Calc::Line ray = Calc::calculateParallelLine(start, far, offset);
        const std::vector<TableHit> hits = rayCaster(ray.from, ray.to);
        // The hits come nearest first, so the first one not ignored is the one that counts.
        const auto hit = std::ranges::find_if(hits, [&](const TableHit& candidate) {
            return !std::ranges::count(ignored, candidate.collider);
        });
        // Only a strictly nearer hit replaces the last, so the centre ray wins a tie. If it hits
        // at 50 and an edge ray at 42, the leg is 42 long. With no hit it keeps the full reach and
        // a default collider.
        if (hit != hits.end() && hit->distance < leg.length) {
            leg.length = hit->distance;
            leg.hit = *hit;
        }
    }
    return leg;
}

AimPredictor::Leg AimPredictor::traceDisk(Vec2 start, double heading, Collider aimed, Collider other) const {
    // The offset comes from the striker's width for a disc too: a width of 64 puts the edge rays
    // 20 to either side.
    return trace(start, heading, measures.geometry.striker.width / ANGLE_LINE_WIDTH, {aimed, other});
}

// Backs the body away from the end of its leg, on whole units, until it is clear of what it hit.
Vec2 AimPredictor::ghostBall(const Leg& leg, Size body, Size obstacle) const {
    const float bodyRadius = Calc::calculateSmallRadiusOfSprite(body);
    const float obstacleRadius = Calc::calculateSmallRadiusOfSprite(obstacle);
    for (int back = 1; static_cast<float>(back) < leg.length; ++back) {
        const Vec2 exact = leg.at(leg.length - static_cast<float>(back));
        // Truncation goes towards zero, so (103.7, -20.4) becomes (103, -20); the overlap is
        // tested on the point that is returned.
        const Vec2 ghost{std::trunc(exact.x), std::trunc(exact.y)};
        if (!Calc::isSpritesOverLapping(ghost, bodyRadius, leg.hit.centre, obstacleRadius)) return ghost;
    }
    // Reached when no step back was clear, or when the leg is no longer than one unit.
    return leg.start;
}

// Backs the body away from the wall that it hit, by whole units, until it is within the limit. One that
// starts beyond the limit, as a disc against the cushion does, bounces where it stands.
Vec2 AimPredictor::bouncePoint(const Leg& leg, Size body, const WallLimits& limits) const {
    const Size board = measures.geometry.board;
    const Vec2 edge = leg.end() + body.centre();
    const Vec2 normal = leg.hit.normal;

    // `excess` is how far the body is past the limit, and `perUnit` how much of that one unit
    // along the leg makes good. At the bottom wall, a board height of 890 gives a limit of 100; an
    // edge at 94 is 6 past it, and with a sine of 0.5 the body backs up 12 units.
    float excess = 0;
    double perUnit = 0;
    if (isHorizontal(normal)) {
        excess = normal.y > 0 ? board.height / limits.bottom - edge.y : edge.y - board.height / limits.top;
        perUnit = std::abs(std::sin(leg.heading));
    } else {
        excess = normal.x > 0 ? board.width / limits.left - edge.x : edge.x - board.width / limits.right;
        perUnit = std::abs(std::cos(leg.heading));
    }
    if (excess <= 0) return leg.end();
    // This also catches a heading parallel to the wall, where `perUnit` is zero and the division
    // below would fail.
    if (excess >= perUnit * leg.length) return leg.start;
    return leg.at(std::max(leg.length - static_cast<float>(std::ceil(excess / perUnit)), 0.0f));
}

// Turns round the part of the direction that runs into the wall: 30 degrees becomes -30 at a
// horizontal wall and 150 at a vertical one. atan2 keeps the result between -pi and pi.
double AimPredictor::reflected(const Leg& leg) {
    const double x = std::cos(leg.heading);
    const double y = std::sin(leg.heading);
    return isHorizontal(leg.hit.normal) ? std::atan2(-y, x) : std::atan2(y, -x);
}

void AimPredictor::sketchStrikerStop(Vec2 start, Vec2 stop, float radius) {
    const Vec2 marker = Calc::calculateANewPointOnLine(start, stop, -1);
    sketch.bands.push_back({start, marker, radius});
    sketch.strikerMarkers.push_back(marker);
}

void AimPredictor::sketchDiskLeg(const Leg& leg) {
    // A band into a pocket runs the full leg. Any other stops half a marker short, and a leg no
    // longer than the marker gets none.
    if (leg.hit.collider.isPocket()) {
        sketch.bands.push_back({leg.start, leg.end(), kDiskBandRadius});
    } else if (leg.length > measures.diskMarkerSize) {
        sketch.bands.push_back(
            {leg.start, leg.at(leg.length - measures.diskMarkerSize / 2), kDiskBandRadius});
    }
}
