// What a set of strokes leaves on the table, pinned to one number. A change of the compiler, of its flags or
// of a library that moves a single piece by a single bit changes it. Should a change of the game mean to move
// them, the test prints the number to pin instead.

#include <bit>
#include <cstdint>
#include <random>

#include "carrom/table/PlayOut.h"
#include "tests/game/match/ReplayTest.h"

using namespace engine;

namespace {

constexpr std::uint64_t kPinned = 0xf204f0c704b8f9c6;

constexpr int kStrokes = 24;
constexpr float kPocketClearance = 55;

// FNV-1a, over the exact bits.
class Digest {
public:
    void add(std::uint32_t word) {
        for (int byte = 0; byte < 4; ++byte) {
            value = (value ^ ((word >> (8 * byte)) & 0xff)) * 1099511628211ULL;
        }
    }
    void add(float number) { add(std::bit_cast<std::uint32_t>(number)); }
    void add(const TurnResult& result) {
        for (const int id : result.potted) {
            add(static_cast<std::uint32_t>(id));
        }
        for (const Vec2 point : result.positions) {
            add(point.x);
            add(point.y);
        }
        add(static_cast<std::uint32_t>(result.foul));
    }

    std::uint64_t value = 14695981039346656037ULL;
};

class DeterminismTest : public ReplayTest {
protected:
    // Discs anywhere on the table, some against a cushion or another disc, on points that turn through 180
    // degrees without rounding, as those of a report do.
    static std::vector<Table::PlacedDisk> layoutFor(std::mt19937& random, const BoardGeometry& geometry) {
        const float radius = BoardGeometry::bodyRadius(geometry.disk);
        const float low = (geometry.board.width - geometry.playingArea().width) / 2 + radius;
        const float high = geometry.board.width - low;
        const auto along = [&] { return std::uniform_real_distribution(low, high)(random); };
        std::vector<Table::PlacedDisk> layout;
        const auto fits = [&](Vec2 spot) {
            return std::ranges::none_of(
                       geometry.pockets(),
                       [&](const auto& p) { return (p.body - spot).length() < kPocketClearance; }) &&
                   std::ranges::none_of(
                       layout, [&](const auto& d) { return (d.position - spot).length() < 2 * radius; });
        };
        for (int id = kQueenId; id <= kDiskCount; ++id) {
            if (random() % 3 == 0) continue;
            Vec2 spot;
            do {
                spot = BoardGeometry::snapped({along(), along()});
                if (random() % 4 == 0) spot.x = random() % 2 ? low : high;
            } while (!fits(spot));
            layout.push_back({id, spot});
        }
        return layout;
    }

    static std::vector<Table::PlacedDisk> mirrored(std::vector<Table::PlacedDisk> layout,
                                                   const BoardGeometry& geometry) {
        for (Table::PlacedDisk& disk : layout) {
            disk.position = geometry.mirrored(disk.position);
        }
        return layout;
    }
};

// The mover's own stroke, and the same one replayed on the other device from what the mover sends.
TEST_F(DeterminismTest, AStrokeEndsAlikeOnEveryRunOfOneBuild) {
    Digest digest;
    for (std::uint32_t seed = 1; seed <= kStrokes; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        RemoteBoard& mover = open(1);
        const BoardGeometry geometry = mover.geometry();
        const std::vector<Table::PlacedDisk> layout = layoutFor(random, geometry);
        BoardSetup(mover).table().setLayout(layout);
        if (seed % 2 == 0) mover.useItem(PlayerMoves::Item::Powder);
        strikeAtRandom(mover, random);
        const TurnResult played = mover.turnResult();
        digest.add(played);
        EXPECT_EQ(playOut(geometry, mover.lastStroke()), played);

        Stroke sent = mover.played;
        sent.strikerPosition = geometry.mirrored(sent.strikerPosition);
        sent.impulse = -sent.impulse;
        RemoteBoard& other = open(2);
        BoardSetup(other).table().setLayout(mirrored(layout, geometry));
        other.playShotsWithImpulse(sent);
        awaitRest(other);
        const TurnResult replayed = other.turnResult();
        digest.add(replayed);
        EXPECT_EQ(replayed.potted, played.potted);
        EXPECT_EQ(playOut(geometry, other.lastStroke()), replayed);
    }
    EXPECT_EQ(digest.value, kPinned) << "to pin: 0x" << std::hex << digest.value;
}

}  // namespace
