/*
 * Packs the referee's ruling on a turn, and the match as it stands for the next one, into a relay
 * table, and unpacks that standing again. Writing and reading share one set of integer keys, so a
 * change of layout has to be made on both sides. What is written is taken as it is, while what is
 * read is checked, and one disc or colour out of range discards the whole standing.
 */
#include "referee/MatchTables.h"

#include "referee/MatchCodes.h"
#include "referee/events/MatchEvents.h"

using namespace engine;

namespace matchtables {
namespace {

// The referee's own, clear of the boards' keys.
namespace standingkey {
constexpr int kSide = 300;
constexpr int kTurn = 301;
constexpr int kRoomType = 302;
// The keys kept per player, from here to kCreditedCount, hold player 1's value, and the next
// number holds player 2's: 310 and 311 for the colours.
constexpr int kColour = 310;
constexpr int kQueenPending = 312;
constexpr int kQueenCovered = 314;
constexpr int kCreditedCount = 320;
constexpr int kCredited = 330;
// Player 1's credited discs take 330 to 349 and player 2's 350 to 369, right up to kLayoutCount,
// so the stride cannot grow unless the layout keys move.
constexpr int kCreditedStride = 20;
constexpr int kLayoutCount = 370;
constexpr int kLayoutIds = 371;
constexpr int kLayoutPositions = 400;
}  // namespace standingkey

// Stands in for an id that the table lacks, so that isDiskId turns it down like one out of range.
// This needs kQueenId to be above -1.
constexpr int kNoDisk = -1;

constexpr Size kBoardPicture{1080, 1080};
constexpr Size kStrikerPicture{76, 76};
constexpr Size kDiskPicture{51, 51};
constexpr Size kPocketPicture{60, 60};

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
            // The third disc credited to player 2 has offset 1 and i 2, so its key is 330 + 20 + 2
            // = 352.
            table.put(kCredited + offset * kCreditedStride + i, player.pottedInMatch[i].id);
        }
    }
    table.put(kLayoutCount, static_cast<int>(standing.layout.size()));
    for (int i = 0; i < std::ssize(standing.layout); ++i) {
        table.put(kLayoutIds + i, standing.layout[i].id);
        matchevents::putPoint(table, kLayoutPositions + 2 * i, standing.layout[i].position);
    }
}

}  // namespace

BoardGeometry tableGeometry() {
    return {
        .board = kBoardPicture, .striker = kStrikerPicture, .disk = kDiskPicture, .pocket = kPocketPicture};
}

// `turn` and `mover` name the turn just ruled on, while `next` carries its own turn number under a
// separate key.
relay::Table writeReport(const TurnResult& result, bool afterStroke, std::optional<int> winner,
                         const Standing& next, int match, int turn, int mover) {
    relay::Table table = matchevents::writeUnturnedReport({afterStroke, result, winner});
    table.put(matchcodes::kMatchKey, match).put(matchcodes::kTurnKey, turn).put(matchcodes::kMoverKey, mover);
    putStanding(table, next);
    return table;
}

std::optional<Standing> readStanding(const relay::Table& table, const BoardGeometry& geometry) {
    using namespace standingkey;
    const std::optional<int> side = table.get<int>(kSide);
    const std::optional<int> turn = table.get<int>(kTurn);
    // A missing count becomes -1 and fails the range test below, whereas 0 is a valid, empty
    // layout.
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
        // The number is tested before the cast, so a standing never carries a colour outside these
        // three.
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
        // Positions are two keys apart, so the third disc's, with i 2, is read from key 404.
        const std::optional<Vec2> position = matchevents::readPoint(table, kLayoutPositions + 2 * i);
        if (!isDiskId(id) || !position || !geometry.isOnBoard(*position)) return std::nullopt;
        standing.layout.push_back({id, *position});
    }
    return standing;
}

}  // namespace matchtables
