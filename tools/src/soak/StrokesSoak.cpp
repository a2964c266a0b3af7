// Single strokes on random tables, played by touches in the timed mode.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "App/Counters.h"
#include "App/Keys.h"
#include "carrom/aim/PhysicsCalculations.h"
#include "carrom/table/PlayOut.h"
#include "engine/core/Random.h"
#include "tests/driver/GameDriver.h"
#include "tests/driver/MatchSetup.h"
#include "tests/driver/ScriptedPlayer.h"
#include "tools/src/soak/PotReckoning.h"
#include "tools/src/soak/Soak.h"

using namespace engine;
using soak::require;

namespace {

using Calc = PhysicsCalculations;
using Phase = BoardLayer::Phase;
constexpr double kPi = std::numbers::pi;

constexpr float kLongestStrokeSeconds = 20;
constexpr double kPotGoal = 0.95;
// A reckoned pull of 0.5 becomes 0.65. One of 0.8 becomes 1.04, more than the bar gives, and the
// stroke is then not counted as a predicted pot.
constexpr double kPowerMargin = 1.3;

class StrokesSoak : public soak::Player {
public:
    void play(std::uint32_t seed, soak::Tally& tally) override {
        // Both generators start from the seed, this one and the engine's, because the player
        // object and its game live on from case to case. Adding or moving a draw changes what the
        // later draws of a seed give.
        random.seed(seed);
        seedRandom(seed);
        ScriptedPlayer player(game, seed);
        BoardLayer& board = setUpTable(player);

        if (chance(0.25)) require(player.useBullseye(), "the bullseye was refused");
        if (chance(0.25)) require(player.usePowder(), "the powder was refused");
        require(player.placeStriker(static_cast<float>(uniform(271, 811))), "the striker was never put down");
        require(board.geometry().isOnBoard(board.strikerPosition()), "the striker left the board");
        player.aimAlong(chooseHeading(board));

        // Taken before the pull, while the striker and the discs still lie where the aim was made.
        const std::optional<PotReckoning> pot = PotReckoning::of(board);
        // Without a direct pot, 2 stands for a pull out of reach, so that choosePull is free and
        // the pot figures are skipped.
        const double needed = pot ? kPowerMargin * pot->pullNeeded() : 2;
        const double pull = choosePull(needed);
        require(player.pull(static_cast<float>(pull)), "the stroke was not played");

        const long firstFrame = game.frameCount();
        require(game.runUntil([&] { return board.phase() != Phase::Rolling; }, kLongestStrokeSeconds),
                "the pieces never came to rest");
        checkPieces(board);
        // Carrom alone, with nothing drawn, must end the stroke as the board did.
        require(playOut(board.geometry(), board.lastStroke()) ==
                    TurnResult::of(board.boardTable().physics(), board.turnOrder().currentPlayer()),
                "carrom alone played the stroke out otherwise than the board");

        tally.add("strokes");
        tally.add("frames", static_cast<double>(game.frameCount() - firstFrame));
        // Past this line pot holds a value, since needed would otherwise be 2.
        if (needed > 1) return;

        const bool dropped = board.boardTable().disk(pot->diskId).isPotted();
        tally.add("predicted");
        tally.add("dropped", dropped);
        // Only strokes that pass this enter the share that the complaint judges; the rest appear
        // in the figures alone.
        if (!pot->isSureToCarry(pull)) return;
        tally.add("powered");
        tally.add("poweredDropped", dropped);
    }

private:
    double uniform(double low, double high) { return std::uniform_real_distribution(low, high)(random); }
    bool chance(double share) { return uniform(0, 1) < share; }

    // Most strokes come after a token one, because the break has a damping of its own.
    BoardLayer& setUpTable(ScriptedPlayer& player) {
        const auto& strikers = chance(0.5) ? StrikerCatalogue::standard() : StrikerCatalogue::premium();
        StrikerCatalogue::select(strikers[random() % strikers.size()].strikerID);
        // Set for each case, so that both items are there whatever the cases before have left.
        counters::set(keys::kBullseye, 1);
        counters::set(keys::kPowder, 1);
        BoardLayer& board = matchsetup::openTimedGame(game);
        // These few strokes are the break itself, on the opening layout and in turn 0, where
        // PotReckoning adds the damping of the first turn.
        if (chance(0.05)) return board;

        player.pull(0.01f);
        require(game.runUntil([&] { return board.phase() == Phase::BetweenTurns; }),
                "a token stroke never ended");
        // Laid out between the turns, once the token stroke is over and before the next turn is
        // set up.
        matchsetup::arrange(board, randomLayout(board.geometry()));
        require(game.runUntil(ScriptedPlayer::canPlay), "the next stroke was never set up");
        return board;
    }

    std::vector<Table::PlacedDisk> randomLayout(const BoardGeometry& geometry) {
        std::vector<int> ids(kDiskCount);
        std::iota(ids.begin(), ids.end(), kQueenId);
        std::ranges::shuffle(ids, random);
        // Keeps from one disc to all of them, and the shuffle decides which.
        ids.resize(1 + random() % kDiskCount);

        const bool crowdedBaseline = chance(0.05);
        std::vector<Table::PlacedDisk> layout;
        for (const int id : ids) {
            Vec2 spot = randomSpot(geometry, layout);
            // Only the first try is moved to the baseline. A disc that does not fit there falls
            // back to random spots, so the line fills up without blocking the layout.
            if (crowdedBaseline) spot.y = geometry.baselineY(Seat::Lower);
            // There is no limit on the tries: the loop ends only with a spot that fits beside all
            // the discs placed so far.
            while (!fits(spot, geometry, layout)) {
                spot = randomSpot(geometry, layout);
            }
            layout.push_back({id, spot});
        }
        return layout;
    }

    // How far from the board's edge the centre of a disc lies when it touches the cushion: a board
    // of 1000 with a playing area of 900 and a disc radius of 20 give 50 + 20 = 70.
    static float edgeOf(const BoardGeometry& geometry) {
        return (geometry.board.width - geometry.playingArea().width) / 2 +
               BoardGeometry::bodyRadius(geometry.disk);
    }

    // In the open, against another disc, or against a cushion.
    Vec2 randomSpot(const BoardGeometry& geometry, const std::vector<Table::PlacedDisk>& layout) {
        if (!layout.empty() && chance(0.25)) {
            // The extra 0.001 keeps rounding from bringing the two closer than a diameter, which
            // fits() would refuse.
            return Calc::calculatePointAtDistanceWithAngle(
                layout[random() % layout.size()].position, uniform(-kPi, kPi),
                2 * BoardGeometry::bodyRadius(geometry.disk) + 0.001);
        }
        const float edge = edgeOf(geometry);
        const auto across = [&] { return static_cast<float>(uniform(edge, geometry.board.width - edge)); };
        Vec2 spot{across(), across()};
        // Picks the axis, then the end of it, so each of the four cushions is equally likely.
        if (chance(0.3)) (chance(0.5) ? spot.x : spot.y) = chance(0.5) ? edge : geometry.board.width - edge;
        return spot;
    }

    static bool fits(Vec2 spot, const BoardGeometry& geometry, const std::vector<Table::PlacedDisk>& layout) {
        const float diameter = 2 * BoardGeometry::bodyRadius(geometry.disk);
        const Vec2 fromCentre = spot - geometry.board.centre();
        // With a board of 1000 and an edge of 70, neither coordinate may be more than 430 from the
        // centre. The 0.001 lets through a disc set exactly against a cushion.
        return std::max(std::abs(fromCentre.x), std::abs(fromCentre.y)) <=
                   geometry.board.width / 2 - edgeOf(geometry) + 0.001f &&
               std::ranges::none_of(geometry.pockets(),
                                    [&](const auto& pocket) { return (pocket.body - spot).length() < 55; }) &&
               std::ranges::none_of(
                   layout, [&](const auto& disk) { return (disk.position - spot).length() < diameter; });
    }

    // Half the strokes take the first random aim that promises a pot, however fine the cut or narrow the way.
    double chooseHeading(const BoardLayer& board) {
        const Vec2 striker = board.strikerPosition();
        const std::span<const Disk* const> pieces = board.pieces();
        const auto towardsDisk = [&] {
            const Vec2 way = pieces[random() % pieces.size()]->position() - striker;
            // Aims up to 60 units beside the disc's centre at the disc's own distance, so near and
            // far discs get the same sideways spread: about 11 degrees at a distance of 300, and 6
            // at 600.
            return Calc::calculateAngle({}, way) + std::atan2(uniform(-60, 60), way.length());
        };
        // A quarter of all strokes go roughly towards a disc and a quarter anywhere at all; the
        // rest go on to the search below.
        if (chance(0.5)) return chance(0.5) ? towardsDisk() : uniform(-kPi, kPi);

        using Detail = AimPredictor::Detail;
        // The bullseye may have been switched on earlier in play(), so the search traces with the
        // detail that is active now.
        const Detail detail =
            board.turnOrder().currentPlayer().bullseyeActive ? Detail::Bullseye : Detail::Guide;
        double heading = towardsDisk();
        // After 100 replacements the last heading stands untested. If it promises no pot,
        // PotReckoning::of returns nothing and the stroke is played as an ordinary one.
        for (int i = 0; i < 100 && !board.aimGuide().trace(striker, heading, detail).prediction.isDirectPot();
             ++i) {
            heading = towardsDisk();
        }
        return heading;
    }

    double choosePull(double needed) {
        // A reachable pot gets at least the pull with its margin: needed 0.65 gives 0.65 to 1.
        // Otherwise half the strokes use the full bar.
        if (needed <= 1) return uniform(needed, 1);
        return chance(0.5) ? 1 : uniform(0.01, 1);
    }

    static void checkPieces(const BoardLayer& board) {
        const Table& table = board.boardTable();
        require(matchsetup::countDisks(board) == kDiskCount, "a disc is missing");
        // A potted striker is exempt, as it need not lie on the board.
        require(table.striker().isPotted() || table.geometry().isOnBoard(table.striker().position()),
                "the striker left the board");
        for (const Disk* disk : table.pieces()) {
            require(table.geometry().isOnBoard(disk->position()), "a disc left the board");
        }
    }

    // Kept for all the cases of a worker, so setUpTable has to open a new game for each.
    GameDriver game{{.record = false}};
    std::mt19937 random;
};

const soak::Registration strokes({
    .name = "strokes",
    .summary = "random layouts, aims, powers, strikers and items",
    .defaultCount = 20000,
    .patience = 30,
    .makePlayer = [] { return std::make_unique<StrokesSoak>(); },
    .figures =
        [](const soak::Tally& tally) {
            // The arguments follow the sentence, so the share of powered strokes that dropped
            // comes before their number.
            return format(
                "%.0f strokes of %.0f frames on average; of %.0f predicted direct pots %.1f %% dropped, "
                "and %.1f %% of the %.0f whose power was sure to reach the disc",
                tally["strokes"], tally.ratio("frames", "strokes"), tally["predicted"],
                100 * tally.ratio("dropped", "predicted"), 100 * tally.ratio("poweredDropped", "powered"),
                tally["powered"]);
        },
    .complaint =
        [](const soak::Tally& tally) {
            // Complains only when even the upper bound misses the goal. 90 of 100 give about 0.96
            // and pass, while 900 of 1000 give about 0.93 and fail. With no powered strokes the
            // bound is 1.
            const bool poor = soak::upperBound(tally["poweredDropped"], tally["powered"]) < kPotGoal;
            return std::string(poor ? "too few of the predicted pots dropped" : "");
        },
});

}  // namespace
