// The referee holds a stroke to its mover's predictions only where its own trace of the aim makes them, so
// its trace must make those of every honest board: the real board's, aimed plainly and with the bullseye.
#include <numbers>
#include <random>

#include "referee/AimCheck.h"
#include "tests/game/match/ReplayTest.h"

class AimCheckTest : public ReplayTest {
protected:
    // Discs anywhere on the table, clear of the pockets and of each other, so that aims meet walls and discs.
    static std::vector<Table::PlacedDisk> scattered(std::mt19937& random, const BoardGeometry& geometry) {
        const float radius = BoardGeometry::bodyRadius(geometry.disk);
        const float low = (geometry.board.width - geometry.playingArea().width) / 2 + radius;
        const auto along = [&] {
            return std::uniform_real_distribution(low, geometry.board.width - low)(random);
        };
        std::vector<Table::PlacedDisk> layout;
        const auto clear = [&](engine::Vec2 spot) {
            return std::ranges::none_of(
                       geometry.pockets(),
                       [&](const auto& pocket) { return (pocket.body - spot).length() < 60; }) &&
                   std::ranges::none_of(
                       layout,
                       [&](const auto& disk) { return (disk.position - spot).length() < 2 * radius; }) &&
                   std::abs(spot.y - geometry.baselineY(Seat::Lower)) > 3 * radius;
        };
        for (int id = kQueenId; id <= kDiskCount; ++id) {
            engine::Vec2 spot;
            do {
                spot = BoardGeometry::snapped({along(), along()});
            } while (!clear(spot));
            layout.push_back({id, spot});
        }
        return layout;
    }
};

TEST_F(AimCheckTest, TheRefereeTracesTheAimAsEveryBoardDoes) {
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        RemoteBoard& mover = open(1);
        const BoardGeometry geometry = mover.geometry();
        if (seed > 1) BoardSetup(mover).table().setLayout(scattered(random, geometry));
        if (seed % 3 == 0) mover.useItem(PlayerMoves::Item::Bullseye);
        strikeAtRandom(mover, random);

        const aimcheck::Checked checked = aimcheck::check(geometry, mover.lastStroke().layout, mover.played);
        EXPECT_TRUE(checked.heldToTheAim);

        // A disc steered anywhere else is held to where the aim sends it.
        Stroke steered = mover.played;
        steered.prediction.targetHitAngle = AimPrediction::isSet(steered.prediction.targetHitAngle)
                                                ? steered.prediction.targetHitAngle + 0.3
                                                : std::numbers::pi / 4;
        const aimcheck::Checked held = aimcheck::check(geometry, mover.lastStroke().layout, steered);
        EXPECT_FALSE(held.heldToTheAim);
        steered.prediction = held.prediction;
        EXPECT_TRUE(aimcheck::check(geometry, mover.lastStroke().layout, steered).heldToTheAim);
    }
}
