#include "referee/MatchTables.h"

#include <cmath>
#include <numbers>

#include "referee/MatchCodes.h"

using namespace engine;

namespace matchtables {
namespace {

namespace strokekey {
constexpr int kImpulse = 1;
constexpr int kStrikerPosition = 3;
constexpr int kStrikerAngles = 5;
constexpr int kTargetAngles = 10;
constexpr int kTargetHitAngle = 15;
constexpr int kPowder = 16;
constexpr int kHitNodes = 50;
}  // namespace strokekey

namespace reportkey {
constexpr int kPositions = 0;
constexpr int kFoul = 90;
constexpr int kStrokeVoid = 91;
constexpr int kWinner = 92;
constexpr int kAfterStroke = 95;
constexpr int kCoordinateCount = 99;
constexpr int kPottedCount = 100;
constexpr int kPotted = 101;
}  // namespace reportkey

// The referee's own, clear of the boards' keys.
namespace standingkey {
constexpr int kSide = 300;
constexpr int kTurn = 301;
constexpr int kRoomType = 302;
constexpr int kColour = 310;
constexpr int kQueenPending = 312;
constexpr int kQueenCovered = 314;
constexpr int kCreditedCount = 320;
constexpr int kCredited = 330;
constexpr int kCreditedStride = 20;
constexpr int kLayoutCount = 370;
constexpr int kLayoutIds = 371;
constexpr int kLayoutPositions = 400;
}  // namespace standingkey

constexpr int kNoDisk = -1;
/// The whole reach of the aim, at full pull, with the strongest striker.
constexpr float kMaxImpulse = 2160 * 16;
/// A striker may be put down a little off its baseline; this is a generous bound on that.
constexpr float kBaselineSlack = 25;

constexpr Size kBoardPicture{1080, 1080};
constexpr Size kStrikerPicture{76, 76};
constexpr Size kDiskPicture{51, 51};
constexpr Size kPocketPicture{60, 60};

relay::Table& putPoint(relay::Table& table, int firstKey, Vec2 point) {
    return table.put(firstKey, point.x).put(firstKey + 1, point.y);
}

std::optional<Vec2> readPoint(const relay::Table& table, int firstKey) {
    const std::optional<float> x = table.get<float>(firstKey);
    const std::optional<float> y = table.get<float>(firstKey + 1);
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return std::nullopt;
    return Vec2{*x, *y};
}

bool readAngle(const relay::Table& table, int key, double& angle) {
    const std::optional<double> value = table.get<double>(key);
    if (!value) return false;
    angle = *value;
    return !AimPrediction::isSet(angle) || std::abs(angle) <= 2 * std::numbers::pi;
}

std::optional<AimPrediction> readPrediction(const relay::Table& table) {
    AimPrediction prediction;
    bool sound = readAngle(table, strokekey::kTargetHitAngle, prediction.targetHitAngle);
    for (int i = 0; i < std::ssize(prediction.strikerAngles); ++i) {
        sound &= readAngle(table, strokekey::kStrikerAngles + i, prediction.strikerAngles[i]);
        sound &= readAngle(table, strokekey::kTargetAngles + i, prediction.targetAngles[i]);
    }
    for (int i = 0; i < std::ssize(prediction.hitNodes); ++i) {
        const int id = table.get<int>(strokekey::kHitNodes + i).value_or(kNoDisk);
        if (id >= 1 && id <= kDiskCount) prediction.hitNodes[i] = Collider::ofDisk(id);
    }
    return sound ? std::optional(prediction) : std::nullopt;
}

bool isDiskId(int id) {
    return id >= kQueenId && id <= kDiskCount;
}

void putStanding(relay::Table& table, const Standing& standing) {
    using namespace standingkey;
    table.put(kSide, standing.turns.currentSide).put(kTurn, standing.turn).put(kRoomType, standing.roomType);
    for (int side = 1; side <= 2; ++side) {
        const Player& player = standing.turns.player(side);
        const int offset = side - 1;
        table.put(kColour + offset, static_cast<int>(player.colour))
            .put(kQueenPending + offset, player.queenPending)
            .put(kQueenCovered + offset, player.queenCovered)
            .put(kCreditedCount + offset, static_cast<int>(player.pottedInMatch.size()));
        for (int i = 0; i < std::ssize(player.pottedInMatch); ++i) {
            table.put(kCredited + offset * kCreditedStride + i, player.pottedInMatch[i].id);
        }
    }
    table.put(kLayoutCount, static_cast<int>(standing.layout.size()));
    for (int i = 0; i < std::ssize(standing.layout); ++i) {
        table.put(kLayoutIds + i, standing.layout[i].id);
        putPoint(table, kLayoutPositions + 2 * i, standing.layout[i].position);
    }
}

}  // namespace

BoardGeometry tableGeometry() {
    return {
        .board = kBoardPicture, .striker = kStrikerPicture, .disk = kDiskPicture, .pocket = kPocketPicture};
}

std::optional<Stroke> readStroke(const relay::Table& table, const BoardGeometry& geometry) {
    const std::optional<Vec2> position = readPoint(table, strokekey::kStrikerPosition);
    const std::optional<Vec2> impulse = readPoint(table, strokekey::kImpulse);
    const std::optional<AimPrediction> prediction = readPrediction(table);
    if (!position || !geometry.isOnBoard(*position) ||
        std::abs(position->y - geometry.baselineY(Seat::Upper)) > kBaselineSlack) {
        return std::nullopt;
    }
    if (!impulse || impulse->length() > kMaxImpulse || !prediction) return std::nullopt;
    // The stroke starts its predictions from their first entries, whatever indices the aim left.
    return Stroke{*position, *impulse, *prediction, table.get<bool>(strokekey::kPowder).value_or(false)};
}

Report readReport(const relay::Table& table) {
    Report report{.afterStroke = table.get<bool>(reportkey::kAfterStroke).value_or(false)};
    const int coordinates = table.get<int>(reportkey::kCoordinateCount).value_or(-1);
    const int potted = table.get<int>(reportkey::kPottedCount).value_or(0);
    const std::optional<int> foul = table.get<int>(reportkey::kFoul);
    if (!foul || coordinates < 0 || coordinates > 2 * kDiskCount || coordinates % 2 != 0 || potted < 0 ||
        potted > kDiskCount) {
        return report;
    }
    TurnResult result{.foul = Foul{*foul},
                      .strokeVoid = table.get<bool>(reportkey::kStrokeVoid).value_or(false)};
    for (int i = 0; i < coordinates; i += 2) {
        const std::optional<Vec2> position = readPoint(table, reportkey::kPositions + i);
        if (!position) return report;
        result.positions.push_back(*position);
    }
    for (int i = 0; i < potted; ++i) {
        result.potted.push_back(table.get<int>(reportkey::kPotted + i).value_or(kNoDisk));
    }
    report.result = std::move(result);
    return report;
}

relay::Table writeReport(const TurnResult& result, bool afterStroke, std::optional<int> winner,
                         const Standing& next, int match, int turn, int mover) {
    relay::Table table;
    table.put(reportkey::kAfterStroke, afterStroke);
    if (winner) table.put(reportkey::kWinner, *winner);
    for (int i = 0; i < std::ssize(result.positions); ++i) {
        putPoint(table, reportkey::kPositions + 2 * i, result.positions[i]);
    }
    for (int i = 0; i < std::ssize(result.potted); ++i) {
        table.put(reportkey::kPotted + i, result.potted[i]);
    }
    table.put(reportkey::kCoordinateCount, static_cast<int>(2 * result.positions.size()))
        .put(reportkey::kPottedCount, static_cast<int>(result.potted.size()))
        .put(reportkey::kFoul, static_cast<int>(result.foul))
        .put(reportkey::kStrokeVoid, result.strokeVoid)
        .put(matchcodes::kMatchKey, match)
        .put(matchcodes::kTurnKey, turn)
        .put(matchcodes::kMoverKey, mover);
    putStanding(table, next);
    return table;
}

std::optional<Standing> readStanding(const relay::Table& table, const BoardGeometry& geometry) {
    using namespace standingkey;
    const std::optional<int> side = table.get<int>(kSide);
    const std::optional<int> turn = table.get<int>(kTurn);
    const int count = table.get<int>(kLayoutCount).value_or(-1);
    if (!side || (*side != 1 && *side != 2) || !turn || *turn < 0 || count < 0 || count > kDiskCount) {
        return std::nullopt;
    }
    Standing standing{.turn = *turn, .roomType = table.get<int>(kRoomType).value_or(0)};
    standing.turns.currentSide = *side;
    for (int playerSide = 1; playerSide <= 2; ++playerSide) {
        Player& player = standing.turns.player(playerSide);
        const int offset = playerSide - 1;
        const int colour = table.get<int>(kColour + offset).value_or(0);
        if (colour != static_cast<int>(DiskType::None) && colour != static_cast<int>(DiskType::Black) &&
            colour != static_cast<int>(DiskType::White)) {
            return std::nullopt;
        }
        player.colour = DiskType{colour};
        player.queenPending = table.get<bool>(kQueenPending + offset).value_or(false);
        player.queenCovered = table.get<bool>(kQueenCovered + offset).value_or(false);
        const int credited = table.get<int>(kCreditedCount + offset).value_or(-1);
        if (credited < 0 || credited > kDiskCount) return std::nullopt;
        for (int i = 0; i < credited; ++i) {
            const int id = table.get<int>(kCredited + offset * kCreditedStride + i).value_or(kNoDisk);
            if (!isDiskId(id)) return std::nullopt;
            player.pottedInMatch.push_back(pieceWithId(id));
        }
    }
    for (int i = 0; i < count; ++i) {
        const int id = table.get<int>(kLayoutIds + i).value_or(kNoDisk);
        const std::optional<Vec2> position = readPoint(table, kLayoutPositions + 2 * i);
        if (!isDiskId(id) || !position || !geometry.isOnBoard(*position)) return std::nullopt;
        standing.layout.push_back({id, *position});
    }
    return standing;
}

}  // namespace matchtables
