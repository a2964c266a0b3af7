#include "tools/src/soak/online/EndGames.h"

#include <algorithm>
#include <array>
#include <vector>

#include "carrom/aim/PhysicsCalculations.h"
#include "referee/MatchTables.h"
#include "tests/driver/BoardSetup.h"
#include "tools/src/soak/Dice.h"

using namespace engine;

namespace soak::online::endgames {
namespace {

constexpr float kShare = 0.35f;
constexpr std::array kKinds{Kind::QueenAlone, Kind::LastDiscs, Kind::Blocked, Kind::LateGame};
constexpr std::uint32_t kChoiceStream = 100;
constexpr std::uint32_t kLayoutStream = 200;
/// Between the centre of a disc at a pocket's mouth and the middle of the hole, in radii of a disc; and how
/// far it lies off the straight way from the striker, at most.
constexpr float kMouthNearest = 3;
constexpr float kMouthFarthest = 6;
constexpr float kMouthAside = 0.6f;
/// Where on its baseline, as a share of the board's width, a striker has a clear way to a far pocket past
/// the discs of the middle.
constexpr float kLaneToTheLeft = 0.3f;
constexpr float kSlipChance = 0.8f;
constexpr std::uint32_t kSlipStream = 300;
constexpr float kSlipPullLeast = 0.7f;
constexpr float kSlipPullMost = 1;
/// Between the centres of two discs that are laid out, in radii of a disc: room for a striker to pass.
constexpr float kScatterGap = 3;
constexpr int kScatterTries = 10000;

/// In the room creator's terms: side 1 is the creator's, and plays from the lower baseline.
struct Position {
    Player one;
    Player two;
    std::vector<PlacedDisk> disks;
};

DiskType otherColour(DiskType colour) {
    return colour == DiskType::White ? DiskType::Black : DiskType::White;
}

// Anywhere between the two baselines, clear of the striker on either of them, and so of every pocket.
Vec2 freeSpot(const BoardGeometry& geometry, const std::vector<PlacedDisk>& taken, Dice& dice) {
    const float radius = BoardGeometry::bodyRadius(geometry.disk);
    const float margin = BoardGeometry::bodyRadius(geometry.striker) + 2 * radius;
    const Size area = geometry.playingArea();
    const Vec2 corner = geometry.board.centre() - area.centre();
    Vec2 spot;
    for (int i = 0; i < kScatterTries; ++i) {
        spot =
            BoardGeometry::snapped({dice.between(corner.x + 2 * radius, corner.x + area.width - 2 * radius),
                                    dice.between(geometry.baselineY(Seat::Lower) + margin,
                                                 geometry.baselineY(Seat::Upper) - margin)});
        const auto isClear = [&](const PlacedDisk& disk) {
            return (disk.position - spot).length() >= kScatterGap * radius;
        };
        if (std::ranges::all_of(taken, isClear)) break;
    }
    return spot;
}

// On the way from the striker, on the side's baseline, to one of the two pockets that face it; `distance`
// radii from the hole.
Vec2 atMouth(const BoardGeometry& geometry, int side, int pocketIndex, float distance, Dice& dice) {
    // The pockets come upper right, upper left, lower right, lower left; side 1 faces the upper ones.
    const BoardGeometry::Pocket pocket = geometry.pockets().at((side == 1 ? 0 : 2) + pocketIndex);
    const float share = pocket.hole.x > geometry.board.width / 2 ? 1 - kLaneToTheLeft : kLaneToTheLeft;
    const Vec2 striker{geometry.board.width * share,
                       geometry.baselineY(side == 1 ? Seat::Lower : Seat::Upper)};
    const Vec2 way = striker - pocket.hole;
    const Vec2 along = way * (1 / way.length());
    const Vec2 across{-along.y, along.x};
    const float radius = BoardGeometry::bodyRadius(geometry.disk);
    return BoardGeometry::snapped(pocket.hole + along * (distance * radius) +
                                  across * (dice.between(-kMouthAside, kMouthAside) * radius));
}

float mouthDistance(Dice& dice) {
    return dice.between(kMouthNearest, kMouthFarthest);
}

Position queenAlone(const BoardGeometry& geometry, int firstSide, Dice& dice) {
    Position position;
    position.disks.push_back(
        {kQueenId, atMouth(geometry, firstSide, dice.below(2), mouthDistance(dice), dice)});
    const std::vector<Vec2> rack = geometry.layoutPoints();
    for (int id = kQueenId + 1; id <= kDiskCount; ++id) {
        position.disks.push_back({id, rack.at(id - 1)});
    }
    return position;
}

// Each side is credited with all but `left` of its colour; those and the queen are scattered.
Position late(const BoardGeometry& geometry, std::array<int, 2> left, Dice& dice) {
    Position position;
    position.one.colour = dice.chance(0.5f) ? DiskType::White : DiskType::Black;
    position.two.colour = otherColour(position.one.colour);
    std::array<int, 2> credit{kDisksPerColour - left[0], kDisksPerColour - left[1]};
    position.disks.push_back({kQueenId, {}});
    for (int id = kQueenId + 1; id <= kDiskCount; ++id) {
        const Piece piece = pieceWithId(id);
        const int side = piece.type == position.one.colour ? 0 : 1;
        if (credit[side] > 0) {
            --credit[side];
            (side == 0 ? position.one : position.two).pottedInMatch.push_back(piece);
        } else {
            position.disks.push_back({id, {}});
        }
    }
    std::vector<PlacedDisk> laid;
    for (PlacedDisk& disk : position.disks) {
        disk.position = freeSpot(geometry, laid, dice);
        laid.push_back(disk);
    }
    return position;
}

Player& sideOf(Position& position, int side) {
    return side == 1 ? position.one : position.two;
}

// From LateGame with a disc of each colour left: the last disc of each side at the mouth of a pocket that
// faces it; or, blocked, the first mover's behind the opponent's at the mouth of one that faces the mover.
Position lastDiscs(const BoardGeometry& geometry, int firstSide, bool blocked, Dice& dice) {
    Position position = late(geometry, {1, 1}, dice);
    const int pocket = dice.below(2);
    const float distance = mouthDistance(dice);
    for (PlacedDisk& disk : position.disks) {
        if (disk.id == kQueenId) continue;
        const bool movers = pieceWithId(disk.id).type == sideOf(position, firstSide).colour;
        const int side = movers ? firstSide : Turns::otherSide(firstSide);
        if (!blocked) {
            disk.position = atMouth(geometry, side, pocket, distance, dice);
        } else {
            disk.position =
                atMouth(geometry, firstSide, pocket, movers ? distance + kScatterGap : distance, dice);
        }
    }
    return position;
}

}  // namespace

std::optional<Kind> chosen(std::uint32_t seed, int match) {
    Dice dice(seed, kChoiceStream + match);
    if (!dice.chance(kShare)) return std::nullopt;
    return dice.oneOf(kKinds);
}

namespace {

/// The match's position in the room creator's terms, once the toss has said who moves first.
std::optional<Position> positionOf(const BoardGeometry& geometry, std::uint32_t seed, int match,
                                   int firstSide) {
    const std::optional<Kind> kind = chosen(seed, match);
    if (!kind) return std::nullopt;
    Dice dice(seed, kLayoutStream + match);
    switch (*kind) {
        case Kind::QueenAlone: return queenAlone(geometry, firstSide, dice);
        case Kind::LastDiscs: return lastDiscs(geometry, firstSide, false, dice);
        case Kind::Blocked: return lastDiscs(geometry, firstSide, true, dice);
        case Kind::LateGame: return late(geometry, {1 + dice.below(3), 1 + dice.below(3)}, dice);
    }
    return std::nullopt;
}

}  // namespace

bool lay(BoardLayer& board, std::uint32_t seed, int match) {
    const BoardSetup setup(board);
    const std::optional<Position> position =
        positionOf(board.geometry(), seed, match, setup.turns().currentSide);
    if (!position) return false;
    setup.startFrom(position->disks, position->one, position->two);
    return true;
}

referee::RoomReferee::Openings openings(std::uint32_t seed) {
    return [seed](const std::string& /*room*/, int match,
                  int firstSide) -> std::optional<referee::RoomReferee::Opening> {
        const std::optional<Position> position =
            positionOf(matchtables::tableGeometry(), seed, match, firstSide);
        if (!position) return std::nullopt;
        return referee::RoomReferee::Opening{position->disks, position->one, position->two};
    };
}

}  // namespace soak::online::endgames

namespace soak::online::endgames {

std::optional<ScriptedPlayer::Plan> slip(const BoardView& board, std::uint32_t seed, int match) {
    const std::optional<Kind> kind = chosen(seed, match);
    if (!kind || *kind == Kind::LateGame || board.turnNumber() != 0 || !board.isLocalPlayerTurn()) {
        return std::nullopt;
    }
    Dice dice(seed, kSlipStream + match);
    if (!dice.chance(kSlipChance)) return std::nullopt;
    const Turns& turns = board.turnOrder();
    const DiskType colour = turns.currentPlayer().colour;
    const auto target = std::ranges::find_if(board.pieces(), [&](const Disk* disk) {
        return *kind == Kind::QueenAlone ? disk->diskId == kQueenId
                                         : pieceWithId(disk->diskId).type == colour;
    });
    if (target == board.pieces().end()) return std::nullopt;

    // Here the mover plays from the lower baseline, towards the upper pockets.
    const BoardGeometry& geometry = board.geometry();
    const Vec2 at = (*target)->position();
    const auto pockets = geometry.pockets();
    const BoardGeometry::Pocket& pocket = at.x > geometry.board.width / 2 ? pockets[0] : pockets[1];
    const float share = at.x > geometry.board.width / 2 ? 1 - kLaneToTheLeft : kLaneToTheLeft;
    const Vec2 striker{geometry.board.width * share, geometry.baselineY(Seat::Lower)};
    using Calc = PhysicsCalculations;
    const float contact = Calc::calculateSmallRadiusOfSprite(geometry.striker) +
                          Calc::calculateSmallRadiusOfSprite(geometry.disk);
    const Vec2 ghost = Calc::calculateANewPointOnLine(pocket.hole, at, contact);
    return ScriptedPlayer::Plan{.strikerX = striker.x,
                                .heading = Calc::calculateAngle(striker, ghost),
                                .pull = dice.between(kSlipPullLeast, kSlipPullMost)};
}

}  // namespace soak::online::endgames
