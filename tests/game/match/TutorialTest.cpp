/*
 * Walks through the guided match and checks that each control opens in its step, that timed steps
 * move on by themselves and that both ways out lead where they should. The fixture turns the
 * tutorial setting on before it opens the match, and reads the current step from the live layer.
 * Placing, aiming and pulling have to come in that order, then bullseye and powder, because a
 * control used before its step is ignored. Two further cases check where the hints stand and what
 * happens when the board is cleared.
 */
#include "Match/Hud/Panel.h"
#include "Match/Hud/TimerSprite.h"
#include "Match/Tutorial/BoardLayerTutorial.h"
#include "Match/Tutorial/TutorialHints.h"
#include "Menus/MainMenuScene.h"
#include "Online/PlayerSelectionScene.h"
#include "engine/platform/Settings.h"
#include "tests/game/match/MatchTest.h"

using namespace engine;

namespace {

class TutorialTest : public MatchTest {
protected:
    using enum BoardLayerTutorial::Step;

    TutorialTest() {
        settings().setBool(keys::kPlayTutorial, true);
        game.open(GamePlay::createScene(GameType::Tutorial, 0));
    }

    int step() { return game.find<BoardLayerTutorial>()->step(); }
    // Allows half a second either way: with 9.8 the step before must still hold at 9.3 seconds,
    // and the new one must come by 10.3. The check relies on steps being numbered in the order
    // they are shown.
    void expectStepAfter(float seconds, int next) {
        game.run(seconds - 0.5f);
        EXPECT_EQ(step(), next - 1);
        ASSERT_TRUE(game.runUntil([&] { return step() == next; }, 1));
    }
    // Each aid is used as soon as its step begins, so the steps follow one another without the
    // full waits of expectStepAfter. It leaves the match at kShop with the stroke still to play.
    void playUpToTheShop() {
        ASSERT_TRUE(player.placeStriker(500) && player.aimAlong(1.5) && player.pull(0.1f));
        ASSERT_TRUE(game.runUntil([this] { return step() == kBullseye; }) && player.useBullseye());
        ASSERT_TRUE(game.runUntil([this] { return step() == kPowder; }) && player.usePowder());
        ASSERT_TRUE(game.runUntil([this] { return step() == kShop; }));
    }
};

TEST_F(TutorialTest, OpensTheControlsOneAfterTheOtherAndTakesNothingFromThePlayer) {
    // With no bullseye in the counter, its use further down shows that the tutorial lends the
    // aids. The powder counter must still read 3 at the end for the same reason.
    counters::set(keys::kBullseye, 0);
    counters::set(keys::kPowder, 3);
    EXPECT_TRUE(game.shows("Move the striker along the baseline to get into position!"));
    // Aim and bullseye are tried before their steps and must have no effect. Only placing the
    // striker is open at first.
    player.aimAlong(1);
    EXPECT_EQ(board().aimAngle(), Aim::lowerAimStart);
    player.useBullseye();
    EXPECT_FALSE(me().bullseyeActive);
    ASSERT_TRUE(player.placeStriker(500));

    // The bar stays shut until the player has aimed, so a full pull is refused here.
    EXPECT_FALSE(player.pull(1));
    game.drag(onScreen({700, 400}), board().powerBarControl().position());
    EXPECT_EQ(step(), kAim) << "the drag ended where the aim does not turn";
    ASSERT_TRUE(player.aimAlong(1.5));
    EXPECT_EQ(step(), kBreak);

    passTurn();
    awaitNextTurn();
    EXPECT_TRUE(game.shows("Colours are unassigned until the first disc is potted"));
    passTurn();
    expectStepAfter(9.8f, kGoal);
    expectStepAfter(5, kTimer);
    const TimerSprite& timer = board().sidePanels().panel(Seat::Lower).timer();
    // The timer blinks during its step, so it has to vanish and come back within a quarter of a
    // second each time.
    EXPECT_TRUE(game.runUntil([&] { return !timer.isVisible(); }, 0.25f));
    EXPECT_TRUE(game.runUntil([&] { return timer.isVisible(); }, 0.25f));
    expectStepAfter(4.6f, kQueen);
    EXPECT_FALSE(timer.isVisible());
    expectStepAfter(5, kBullseye);
    ASSERT_TRUE(player.useBullseye());
    EXPECT_TRUE(me().bullseyeActive);
    expectStepAfter(13, kPowder);
    ASSERT_TRUE(player.usePowder());
    expectStepAfter(13, kShop);
    expectStepAfter(10, kDone);
    game.run(3.1f);

    ASSERT_TRUE(game.tapText("Continue playing"));
    EXPECT_FALSE(settings().getBool(keys::kPlayTutorial));
    EXPECT_EQ(counters::get(keys::kPowder), 3);
    EXPECT_TRUE(player.pull(1));
}

TEST_F(TutorialTest, TheShopHoldsTheStepButNotTheStrokeAndLeadsOnToAFreeRealGame) {
    playUpToTheShop();
    // The stroke is played while the shop step is open, and its turn ends behind the store.
    passTurn();
    awaitPhase(Phase::BetweenTurns);
    ASSERT_TRUE(game.tapPicture("Striker_button.png"));
    // Twice the 10 seconds after which this step ends by itself when the store is left alone.
    game.run(20);
    EXPECT_EQ(step(), kShop);
    ASSERT_TRUE(game.tapPicture("btn_back.png"));
    EXPECT_EQ(step(), kDone);
    // The turns went on while the step was held, so it is the player's move again on return.
    EXPECT_TRUE(ScriptedPlayer::canPlay());

    game.run(3.1f);
    ASSERT_TRUE(game.tapText("Start a real game!"));
    EXPECT_TRUE(game.find<PlayerSelectionScene>());
    EXPECT_EQ(storedGameType(), GameType::Online);
    EXPECT_EQ(settings().getInt(keys::kRoomEntryFee), 50);
    EXPECT_TRUE(settings().getBool(keys::kPlayTutorial));
}

// After the break the discs gather along the far cushion; the striker works along the near baseline.
TEST_F(TutorialTest, TheHintsStandBehindTheStrikerClearOfThePockets) {
    const BoardGeometry& geometry = table().geometry();
    const float strikerBottom =
        onScreen({0, geometry.baselineY(Seat::Lower) - geometry.striker.height / 2}).y;
    const float boardBottom = onScreen({0, 0}).y;
    const float holeRadius = 0.035f * geometry.board.width;
    // A long text makes the largest plate, which is the hardest to fit between the pockets.
    const char* kLongest =
        "Get better strikers here, or in the SHOP. Better strikers have longer aim, more time and better "
        "power!";
    for (const char* text : {"Move the striker along the baseline to get into position!", kLongest}) {
        SCOPED_TRACE(text);
        game.find<TutorialHints>()->showHint(text);
        const Label* hint = game.findText(text);
        ASSERT_TRUE(hint);
        // The plate is a band round the letters, with round ends as high as itself.
        const float radius = hint->height() / 2 + 0.15f * hint->fontSize();
        const Vec2 middle = hint->toWorldSpace(hint->centre());
        // With letters 24 high and a font size of 20, the radius is 12 + 3 = 15, and the plate
        // reaches 10 beyond the text on either side.
        const Vec2 reach{hint->width() / 2 + 2 * radius / 3, radius};
        const Rect plate{middle.x - reach.x, middle.y - reach.y, 2 * reach.x, 2 * reach.y};
        EXPECT_LE(plate.maxY(), strikerBottom);
        EXPECT_GE(plate.minY(), boardBottom);
        for (const BoardGeometry::Pocket& pocket : geometry.pockets()) {
            const Vec2 hole = onScreen(pocket.hole);
            // Clamping the hole's centre to the plate gives the plate's nearest point. A centre
            // inside the plate gives distance 0, so the check fails there too.
            const Vec2 nearest{std::clamp(hole.x, plate.minX(), plate.maxX()),
                               std::clamp(hole.y, plate.minY(), plate.maxY())};
            EXPECT_GT((hole - nearest).length(), holeRadius) << pocket.name;
        }
    }
}

TEST_F(TutorialTest, ClearingTheBoardLeadsToTheMainMenu) {
    playUpToTheShop();
    // Only the sitter is left, so a single pot empties the board.
    matchsetup::arrange(board(), {{kWhite, kSitter}});
    potSitter();
    EXPECT_TRUE(game.runUntil([this] { return game.find<MainMenuScene>(); }, 8));
}

}  // namespace
