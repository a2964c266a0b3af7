/*
 * Turns strokes and turn reports into relay tables under small integer keys, and reads them back
 * into values that have passed checks of presence and range. The stroke and the ordinary report
 * are rotated into the reader's view as they are written, and the readers rotate nothing, so a
 * received striker has to lie near the upper baseline. Writers and readers share the key
 * constants, so changing a number breaks the exchange with a board that still uses the old one. A
 * bad required field empties the whole result, while lesser fields fall back to a default.
 */
#include "referee/events/MatchEvents.h"

#include <functional>
#include <numbers>

using namespace engine;

namespace matchevents {
namespace {

namespace strokekey {
constexpr int kImpulse = 1;
constexpr int kStrikerPosition = 3;
// Starts a run of keys, one for each angle. It has to end before 10, where the target angles
// begin, and those before 15, so each run has room for five entries.
constexpr int kStrikerAngles = 5;
constexpr int kTargetAngles = 10;
constexpr int kTargetHitAngle = 15;
constexpr int kPowder = 16;
// Keys 50 to 52 are free for the nodes; a fourth would land on the index at 53.
constexpr int kHitNodes = 50;
constexpr int kStrikerAngleIndex = 53;
constexpr int kTargetAngleIndex = 54;
}  // namespace strokekey

namespace reportkey {
// Point i takes keys 2i and 2i + 1, so point 2 is at 4 and 5. The run has to stay below the foul
// at 90, which leaves room for 45 points.
constexpr int kPositions = 0;
constexpr int kFoul = 90;
constexpr int kStrokeVoid = 91;
constexpr int kWinner = 92;
constexpr int kAfterStroke = 95;
constexpr int kCoordinateCount = 99;
constexpr int kPottedCount = 100;
constexpr int kPotted = 101;
}  // namespace reportkey

// Stands in a table for a hit on something other than a disk, and for a potted id that is absent.
// Disk ids start at 1, so it matches none of them.
constexpr int kNoDisk = -1;
/// The whole reach of the aim, at full pull, with the strongest striker.
constexpr float kMaxImpulse = 2160 * 16;
/// A striker may be put down a little off its baseline; this is a generous bound on that.
constexpr float kBaselineSlack = 25;

/// False when the table holds something else than a direction or its absence.
bool readAngle(const relay::Table& table, int key, double& angle) {
    // An absent key fails, but a stored value that means "no direction" passes. The writer
    // therefore has to put every angle, the unset ones too.
    const std::optional<double> value = table.get<double>(key);
    if (!value) return false;
    angle = *value;
    return !AimPrediction::isSet(angle) || std::abs(angle) <= 2 * std::numbers::pi;
}

std::optional<AimPrediction> readPrediction(const relay::Table& table) {
    AimPrediction prediction;
    bool sound = readAngle(table, strokekey::kTargetHitAngle, prediction.targetHitAngle);
    // The &= keeps an earlier failure and still reads the remaining angles, so one bad angle
    // anywhere voids the prediction at the end.
    for (int i = 0; i < std::ssize(prediction.strikerAngles); ++i) {
        sound &= readAngle(table, strokekey::kStrikerAngles + i, prediction.strikerAngles[i]);
        sound &= readAngle(table, strokekey::kTargetAngles + i, prediction.targetAngles[i]);
    }
    for (int i = 0; i < std::ssize(prediction.hitNodes); ++i) {
        const int id = table.get<int>(strokekey::kHitNodes + i).value_or(kNoDisk);
        // The range is checked before a collider is made of the id. Any other id, -1 included,
        // leaves the node at its default and does not void the prediction.
        if (id >= 1 && id <= kDiskCount) prediction.hitNodes[i] = Collider::ofDisk(id);
    }
    return sound ? std::optional(prediction) : std::nullopt;
}

std::optional<TurnResult> readResult(const relay::Table& table) {
    const int coordinates = table.get<int>(reportkey::kCoordinateCount).value_or(-1);
    const int potted = table.get<int>(reportkey::kPottedCount).value_or(0);
    const std::optional<int> foul = table.get<int>(reportkey::kFoul);
    // The foul and the coordinate count are required: a missing count reads as -1 and fails here.
    // The upper bounds keep a sender from dictating the length of the loops below, and an odd
    // count would leave an x without its y.
    if (!foul || coordinates < 0 || coordinates > 2 * kDiskCount || coordinates % 2 != 0) return std::nullopt;
    if (potted < 0 || potted > kDiskCount) return std::nullopt;

    TurnResult result{.foul = Foul{*foul},
                      .strokeVoid = table.get<bool>(reportkey::kStrokeVoid).value_or(false)};
    for (int i = 0; i < coordinates; i += 2) {
        const std::optional<Vec2> position = readPoint(table, reportkey::kPositions + i);
        if (!position) return std::nullopt;
        result.positions.push_back(*position);
    }
    for (int i = 0; i < potted; ++i) {
        // A missing id is kept as -1 and does not fail the read, so the list is always as long as
        // the count said.
        result.potted.push_back(table.get<int>(reportkey::kPotted + i).value_or(kNoDisk));
    }
    return result;
}

}  // namespace

relay::Table& putPoint(relay::Table& table, int firstKey, Vec2 point) {
    return table.put(firstKey, point.x).put(firstKey + 1, point.y);
}

std::optional<Vec2> readPoint(const relay::Table& table, int firstKey) {
    const std::optional<float> x = table.get<float>(firstKey);
    const std::optional<float> y = table.get<float>(firstKey + 1);
    // NaN has to be stopped here, because comparisons with it are false: an impulse of NaN length
    // would slip past the "greater than" test in readStroke.
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return std::nullopt;
    return Vec2{*x, *y};
}

std::optional<Vec2> readStrikerPosition(const relay::Table& table, int firstKey,
                                        const BoardGeometry& geometry) {
    const std::optional<Vec2> point = readPoint(table, firstKey);
    if (!point || !geometry.isOnBoard(*point)) return std::nullopt;
    // The sender has already turned the point, so the opponent's striker belongs at the upper
    // baseline on the reader's side. Up to 25 units off it, either way, is accepted.
    return std::abs(point->y - geometry.baselineY(Seat::Upper)) <= kBaselineSlack ? point : std::nullopt;
}

// The predicted angles travel unturned: the replaying board turns the velocities that it makes of them, which
// loses no bit.
relay::Table writeStroke(const Stroke& stroke, const BoardGeometry& geometry) {
    const AimPrediction& prediction = stroke.prediction;
    relay::Table table;
    // Turning through 180 degrees negates a vector such as the impulse, while a position has to be
    // turned about the board and so goes through the geometry.
    putPoint(table, strokekey::kImpulse, -stroke.impulse);
    putPoint(table, strokekey::kStrikerPosition, geometry.mirrored(stroke.strikerPosition));
    for (int i = 0; i < std::ssize(prediction.strikerAngles); ++i) {
        table.put(strokekey::kStrikerAngles + i, prediction.strikerAngles[i]);
        table.put(strokekey::kTargetAngles + i, prediction.targetAngles[i]);
    }
    for (int i = 0; i < std::ssize(prediction.hitNodes); ++i) {
        const Collider hit = prediction.hitNodes[i];
        table.put(strokekey::kHitNodes + i, hit.isDisk() ? hit.disk.id : kNoDisk);
    }
    return table.put(strokekey::kTargetHitAngle, prediction.targetHitAngle)
        .put(strokekey::kPowder, stroke.powder)
        .put(strokekey::kStrikerAngleIndex, prediction.strikerAngleIndex)
        .put(strokekey::kTargetAngleIndex, prediction.targetAngleIndex);
}

std::optional<Stroke> readStroke(const relay::Table& table, const BoardGeometry& geometry) {
    const std::optional<Vec2> position = readStrikerPosition(table, strokekey::kStrikerPosition, geometry);
    const std::optional<Vec2> impulse = readPoint(table, strokekey::kImpulse);
    const std::optional<AimPrediction> prediction = readPrediction(table);
    // An impulse of exactly kMaxImpulse, 2160 * 16 = 34560, still passes. Powder is the one field
    // here that may be missing, and then counts as not used.
    if (!position || !impulse || impulse->length() > kMaxImpulse || !prediction) return std::nullopt;
    return Stroke{*position, *impulse, *prediction, table.get<bool>(strokekey::kPowder).value_or(false)};
}

namespace {

// Serves both report writers, which differ only in the function applied to each position.
relay::Table reportTable(const TurnReport& report, const std::function<Vec2(Vec2)>& onReadersScreen) {
    relay::Table table;
    table.put(reportkey::kAfterStroke, report.afterStroke);
    if (report.winner) table.put(reportkey::kWinner, *report.winner);
    // Without a result neither the foul nor the coordinate count is written, and their absence is
    // what makes readResult answer nothing.
    if (!report.result) return table;

    const TurnResult& result = *report.result;
    for (int i = 0; i < std::ssize(result.positions); ++i) {
        putPoint(table, reportkey::kPositions + 2 * i, onReadersScreen(result.positions[i]));
    }
    for (int i = 0; i < std::ssize(result.potted); ++i) {
        table.put(reportkey::kPotted + i, result.potted[i]);
    }
    // The count is of coordinates: three positions give 6, the even number that readResult steps
    // through in twos.
    return table.put(reportkey::kCoordinateCount, static_cast<int>(2 * result.positions.size()))
        .put(reportkey::kPottedCount, static_cast<int>(result.potted.size()))
        .put(reportkey::kFoul, static_cast<int>(result.foul))
        .put(reportkey::kStrokeVoid, result.strokeVoid);
}

}  // namespace

relay::Table writeReport(const TurnReport& report, const BoardGeometry& geometry) {
    return reportTable(report, [&geometry](Vec2 point) { return geometry.mirrored(point); });
}

relay::Table writeUnturnedReport(const TurnReport& report) {
    return reportTable(report, [](Vec2 point) { return point; });
}

TurnReport readReport(const relay::Table& table) {
    std::optional<int> winner = table.get<int>(reportkey::kWinner);
    // Only the winner is dropped when it is neither 1 nor 2; the rest of the report still stands.
    if (winner && *winner != 1 && *winner != 2) winner.reset();
    return {table.get<bool>(reportkey::kAfterStroke).value_or(false), readResult(table), winner};
}

}  // namespace matchevents
