/*
 * Checks how the computer opponent picks its shot and how it keeps to its turn. The choice is
 * tested by running the shot search directly on a copy of the board, then setting the chosen shot
 * up on the real table and reading what the aim predicts. The rest is tested in running matches:
 * the player passes the turn, and the test watches the phases of the board while the computer
 * thinks, strikes or runs out of time.
 */
#include "Match/Bot/Bot.h"
#include "Match/Hud/TimerSprite.h"
#include "carrom/bot/ShotSearch.h"
#include "carrom/rules/TurnTimer.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Random.h"
#include "tests/game/match/MatchTest.h"

using namespace engine;

namespace {

// Looks only among the direct children of the board, and throws in a match that has no computer
// opponent.
const Bot& botOf(const BoardLayer& board) {
    for (const RefPtr<Node>& child : board.children()) {
        if (const auto* bot = dynamic_cast<const Bot*>(child.get())) return *bot;
    }
    throw std::logic_error("the board has no computer opponent");
}

class BotTest : public MatchTest {
protected:
    // Its only black disc is walled in by white ones under its baseline.
    const std::vector<Table::PlacedDisk> kBoxedIn{{kBlack, {540, 1016}},
                                                  {kWhite, {490, 1016}},
                                                  {kWhite + 1, {590, 1016}},
                                                  {kWhite + 2, {515, 972}},
                                                  {kWhite + 3, {565, 972}}};

    // What the opponent, playing black, finds on this table, and what the aim then predicts.
    std::optional<AimPrediction> search(const std::vector<Table::PlacedDisk>& disks, bool perfect) {
        openBotMatch(Seat::Upper, {.backshotsAllowed = false});
        matchsetup::arrange(board(), disks);
        // What was logged while the match was set up must not count as a step of this search.
        game.log().clear();
        // The copy is taken after the discs are arranged, or the search would see the opening
        // layout.
        BotBoard thought(Bot::sightOf(board()));
        // A fixed seed makes each search repeatable.
        BotRandom random(1);
        ShotPlan plan(0);
        ShotSearch shots(thought, random, plan, perfect);
        while (shots.step()) {
        }
        // Without a shot there is nothing to set up, and the caller's assertion fails on the empty
        // result.
        if (!shots.chosenShot()) return std::nullopt;
        tableToArrange().striker().setPosition(shots.chosenShot()->strikerPosition);
        board().setAimAngle(shots.chosenShot()->angle);
        // Turning by nothing keeps the angle, and has the aim worked out for the striker's new
        // place before it is read.
        board().turnAim(0);
        return board().aimPrediction();
    }
};

TEST_F(BotTest, APerfectTurnPrefersADirectPotThenAnIndirectOneThenAnyOwnDisc) {
    const std::optional<AimPrediction> direct = search({{kBlack, {160, 180}}, {kWhite, {920, 180}}}, true);
    ASSERT_TRUE(direct);
    EXPECT_TRUE(direct->isDirectPot());
    EXPECT_EQ(direct->hitNodes[0], Collider::ofDisk(kBlack));

    // The disc lies behind the baseline of the upper seat. Back shots are barred, so it can only
    // be reached by way of a cushion.
    const std::optional<AimPrediction> behind = search({{kBlack, {120, 960}}, {kWhite, {540, 100}}}, true);
    ASSERT_TRUE(behind);
    EXPECT_TRUE(game.logged("play shot from saved shot"));
    EXPECT_TRUE(behind->hitNodes[1].isPocket());

    // White discs on both sides and the cushion below leave no pot, so hitting the black disc
    // first is all that can be asked.
    const std::optional<AimPrediction> boxedIn =
        search({{kBlack, {540, 64}}, {kWhite, {440, 64}}, {kWhite + 1, {640, 64}}}, true);
    ASSERT_TRUE(boxedIn);
    EXPECT_TRUE(game.logged("add perfect shot again"));
    EXPECT_EQ(boxedIn->hitNodes[0], Collider::ofDisk(kBlack));
}

TEST_F(BotTest, WithOneDiscLeftItGoesForTheQueen) {
    // The queen has to go before the last disc, so the black one in the middle of the table is not
    // the target.
    const auto shot = search({{kBlack, {540, 600}}, {kQueenId, {200, 300}}, {kWhite, {920, 180}}}, false);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->hitNodes[0], Collider::ofDisk(kQueenId));
}

TEST_F(BotTest, StillPlaysWhenNoDiscOfItsOwnCanBeReached) {
    openEndgame(kBoxedIn);
    // The player moves first, so the turn has to be handed over.
    passTurn();
    awaitNextTurn();
    // Reaching this phase proves that a stroke was made. With no shot found, the turn would only
    // run out.
    awaitPhase(Phase::Rolling);
    EXPECT_TRUE(game.logged("play any in"));
    EXPECT_TRUE(table().striker().isVisible());
}

// From the first thought to the pull of the power bar.
TEST_F(BotTest, ATimeOutAtAnyMomentLeavesNothingOfItsTurnBehind) {
    bool caughtThinking = false;
    // Each round interrupts the same turn 23 frames later than the last, until the stroke comes
    // before the interruption.
    for (int frames = 0;; frames += 23) {
        // The same seed each round keeps the computer's turn the same, so the rounds sample one
        // course of events.
        seedRandom(1);
        openEndgame({{kBlack, {200, 200}}, {kBlack + 1, {800, 300}}, {kWhite, {900, 600}}}, {.level = 1});
        passTurn();
        awaitNextTurn();
        game.step(frames);
        // The computer has already struck, so there is no later moment of thinking to interrupt.
        if (board().phase() != Phase::Aiming) break;
        caughtThinking |= table().ghostStriker().isVisible();
        // Posting the end of the timer spares the wait for it and puts it on the chosen frame.
        notifications().post(TimerSprite::kRightTimerEndNotif);
        awaitNextTurn();

        const std::vector<Table::PlacedDisk> layout = table().layout();
        // Long enough for a leftover step of the interrupted turn to move a disc, the aim or the
        // striker during the player's turn.
        game.run(7);
        SCOPED_TRACE(frames);
        ASSERT_TRUE(ScriptedPlayer::canPlay());
        EXPECT_EQ(table().layout(), layout);
        EXPECT_EQ(table().striker().position(), (Vec2{540, 216}));
        EXPECT_EQ(board().aimAngle(), Aim::lowerAimStart);
        EXPECT_EQ(board().powerBarControl().reading(), PowerBar::kNoPull);
        EXPECT_TRUE(table().striker().isVisible());
        EXPECT_FALSE(table().ghostStriker().isVisible());
    }
    // Proves that at least one round broke in while the ghost striker was on show.
    EXPECT_TRUE(caughtThinking);
}

}  // namespace

namespace {

// Whole matches, each turn timed from its set-up to its stroke or to the end of its timer.
TEST_F(BotTest, EachTurnTakesTheTimeThatTheComputerAndTheTimerSayOfIt) {
    int strokesTimed = 0;
    int runOutsTimed = 0;
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        // The seeds 1 to 3 give the levels 5, 10 and 15.
        matchsetup::openBotMatch(game, {.level = static_cast<int>(seed * 5), .roomId = 1});
        // No turn has this number, so the first one counts as new.
        int turn = -1;
        long setUpAt = 0;
        BoardLayer::Phase was = Phase::NotBuilt;
        // Declared after the variables that the callback refers to, so it is destroyed before
        // them.
        const Lifetime timing;
        game.everyFrame(timing, [&] {
            const BoardLayer* board = ScriptedPlayer::board();
            if (board == nullptr) return;
            const Phase phase = board->phase();
            // The clock of a turn starts on the first frame in which that turn is being aimed, not
            // when its number changes.
            if (board->turnNumber() != turn && phase == Phase::Aiming) {
                turn = board->turnNumber();
                setUpAt = game.frameCount();
            }
            const long frames = game.frameCount() - setUpAt;
            // Only the computer's strokes are timed, since the scripted player strikes when it
            // likes.
            if (was == Phase::Aiming && phase == Phase::Rolling && !board->isLocalPlayerTurn()) {
                const double decided = botOf(*board).turn().framesToStroke();
                EXPECT_GE(frames, decided - BotTurn::kFramesEarly) << "turn " << turn;
                EXPECT_LE(frames, decided + BotTurn::kFramesLate) << "turn " << turn;
                ++strokesTimed;
            } else if (was == Phase::Aiming && phase == Phase::BetweenTurns) {
                // Going from aiming straight to the next turn means that nobody struck, so the
                // whole time of the mover must have passed, give or take a frame.
                EXPECT_NEAR(frames, TurnTimer{}.steps(board->moverStriker().turnTime), 1) << "turn " << turn;
                ++runOutsTimed;
            }
            // Kept for the next frame, where a change of phase is told by comparing the two.
            was = phase;
        });
        // One turn in ten or so is left to run out, which gives the timer something to be checked
        // on.
        ASSERT_TRUE(ScriptedPlayer(game, seed).playMatch({.wildStroke = 0.3, .timeOut = 0.1}));
    }
    // The checks above run only when a stroke or a run-out is seen, so without these counts a
    // match with neither would pass.
    EXPECT_GT(strokesTimed, 20);
    EXPECT_GT(runOutsTimed, 0);
}

}  // namespace
