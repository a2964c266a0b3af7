#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "carrom/aim/AimPrediction.h"
#include "carrom/aim/AimSketch.h"
#include "carrom/table/BoardGeometry.h"

/// Where a ray meets something on the table.
struct TableHit {
    Collider collider;
    float distance = 0;
    engine::Vec2 normal;
    /// The centre of what was hit.
    engine::Vec2 centre;
};

/// Follows an aim across the table: the striker through its bounces to a disc, and that disc through its own
/// contacts. A body is traced by three parallel rays, along its centre and its two edges. One object serves
/// one aim; points are in the board's space.
class AimPredictor {
public:
    using Vec2 = engine::Vec2;
    /// Answers the hits between two points, nearest first.
    using RayCaster = std::function<std::vector<TableHit>(Vec2 from, Vec2 to)>;

    static constexpr int kMaxStrikerBounces = 39;
    static constexpr int kMaxDiskContacts = 21;

    enum class Detail {
        /// One bounce of each body, and no sketch.
        Glance,
        /// Every bounce is followed, but the sketch ends at the first contact.
        Guide,
        Bullseye,
    };

    struct Measures {
        BoardGeometry geometry;
        float strikerMarkerSize = 0;
        float diskMarkerSize = 0;
        /// How far a ray is cast; more than across the board.
        float reach = 0;
        /// The length of the short guide that leaves the disc.
        float aimLength = 0;
    };

    /// Traces a striker that leaves `start` in the direction `heading`.
    AimPredictor(const Measures& measures, RayCaster rayCaster, Detail detail, Vec2 start, double heading);

    AimPrediction prediction;
    AimSketch sketch;

private:
    // A straight run of a body's centre, up to the first thing that the body touches.
    struct Leg {
        Vec2 start;
        double heading = 0;
        float length = 0;
        TableHit hit;

        Vec2 at(float distance) const;
        Vec2 end() const { return at(length); }
    };

    // What the board's size is divided by to give the nearest that the far edge of a picture comes to a wall.
    struct WallLimits {
        float bottom, top, left, right;
    };

    void drawAimWith(Leg leg);
    void drawAngleLine(const Leg& strikerLeg, bool direct);
    void drawAimLine(const Leg& diskLeg);
    void drawInBoundLine(Leg leg);
    void drawSubAngleLine(Leg leg, Collider aimed);

    Leg trace(Vec2 start, double heading, float halfWidth, std::initializer_list<Collider> ignored) const;
    Leg traceDisk(Vec2 start, double heading, Collider aimed, Collider other = {}) const;
    Vec2 ghostBall(const Leg& leg, engine::Size body, engine::Size obstacle) const;
    Vec2 bouncePoint(const Leg& leg, engine::Size body, const WallLimits& limits) const;
    static double reflected(const Leg& leg);

    void sketchStrikerStop(Vec2 start, Vec2 stop, float radius);
    void sketchDiskLeg(const Leg& leg);
    bool bullseye() const { return detail == Detail::Bullseye; }

    Measures measures;
    RayCaster rayCaster;
    Detail detail;
};
