/*
 * Plays whole turns against the clock, the bot and the connection, and checks who moves next, what
 * a foul costs and how long an aid lasts. Most cases set counters or an endgame first, make one
 * stroke or let the time run out, and then wait for the next turn before they look at the board.
 * Counters have to be set before the match is opened here, and the damping of the pieces serves as
 * the sign that powder or bullseye is at work.
 */
#include "App/ActivityIndicatorLayer.h"
#include "App/JsonNumber.h"
#include "App/Notifications.h"
#include "App/Resources.h"
#include "Match/Hud/Panel.h"
#include "Menus/MainMenuScene.h"
#include "engine/core/NotificationCenter.h"
#include "tests/driver/DeadEnd.h"
#include "tests/game/match/MatchTest.h"

using namespace engine;

namespace {

// The spares carry the ids after kWhite and kBlack, so they can share a layout with a sitter that
// uses the first id of either colour.
class TurnTest : public MatchTest {
protected:
    // Out of the way of the sitter and of each other.
    static constexpr Table::PlacedDisk kSpareWhite{kWhite + 1, {900, 500}};
    static constexpr Table::PlacedDisk kSpareBlack{kBlack + 1, {900, 600}};

    // Reads the first piece as a sample for the rest, so at least one disc must be on the table.
    static float diskDamping() { return table().pieces().front()->body().linearDamping; }
};

TEST_F(TurnTest, APotKeepsTheTurnAndAWrongTouchLosesIt) {
    openEndgame({{kWhite, kSitter}, kSpareWhite, kSpareBlack});
    potSitter();
    awaitNextTurn();
    EXPECT_TRUE(ScriptedPlayer::canPlay());
    // One white disc is left on the table, and the other eight of the nine show as icons.
    EXPECT_EQ(board().sidePanels().panel(Seat::Lower).iconCount(), 8);

    ASSERT_TRUE(player.aimAt(kSpareBlack.position) && player.pull(0.3f));
    awaitNextTurn();
    EXPECT_TRUE(game.shows("You needed to hit a White piece"));
    EXPECT_FALSE(board().isLocalPlayerTurn());
    EXPECT_FALSE(player.pull(1));
}

TEST_F(TurnTest, ASunkStrikerCostsADiscAndComesBack) {
    openEndgame({kSpareWhite, kSpareBlack});
    ASSERT_TRUE(player.aimAt({78, 78}) && player.pull(0.5f));
    awaitNextTurn();
    EXPECT_TRUE(game.shows("Striker sunk"));
    // The disc paid for the foul comes back in the centre as the last of the pieces. Eight whites
    // were potted before the stroke, so seven icons remain.
    EXPECT_EQ(table().pieces().back()->position(), (Vec2{540, 540}));
    EXPECT_EQ(board().sidePanels().panel(Seat::Lower).iconCount(), 7);
    EXPECT_FALSE(table().striker().isPotted());
}

TEST_F(TurnTest, ATimeOutWithTheQueenPendingReturnsHerAndSaysSo) {
    openEndgame({{kQueenId, kSitter}, kSpareWhite, kSpareBlack});
    potSitter();
    awaitNextTurn();
    EXPECT_TRUE(game.shows("Cover the Queen!"));

    // No stroke is made here, so the wait lasts until the player's time is up with the queen still
    // uncovered.
    awaitNextTurn();
    EXPECT_FALSE(board().isLocalPlayerTurn());
    EXPECT_FALSE(me().queenPending);
    EXPECT_FALSE(table().disk(kQueenId).isPotted());
    EXPECT_EQ(matchsetup::countDisks(board()), kDiskCount);
    EXPECT_TRUE(game.shows("You didn't cover the queen"));
}

TEST_F(TurnTest, TheLastDiscDecidesTheGame) {
    openEndgame({{kWhite, kSitter}, kSpareBlack});
    potSitter();
    ASSERT_TRUE(game.runUntil([] { return !ScriptedPlayer::board(); }, 10));
    EXPECT_EQ(GameData::getinstance()->lastGameWinner, GameData::kLocalPlayerWon);

    // The black disc rolls into a pocket as well, which leaves the board empty.
    openEndgame({{kWhite, kSitter}, {kBlack, {900, 900}}});
    potSitter();
    // The push comes after the stroke on the sitter, so that both discs fall within the same turn.
    // Clearing the opponent's last disc along with one's own loses the game.
    tableToArrange().disk(kBlack).body().setVelocity({500, 500});
    awaitPhase(Phase::BetweenTurns);
    ASSERT_TRUE(table().pieces().empty());
    ASSERT_TRUE(game.runUntil([] { return !ScriptedPlayer::board(); }, 10));
    EXPECT_EQ(GameData::getinstance()->lastGameWinner, GameData::kOpponentWon);
    // The player's point is the one from the first game: the scores carry over from match to
    // match.
    EXPECT_EQ(GameData::getinstance()->playerScore, 1);
    EXPECT_EQ(GameData::getinstance()->opponentScore, 1);
}

TEST_F(TurnTest, TheTimerCountsFramesAndLeavesNoStrokeAfterIt) {
    counters::set(keys::kPowder, 1);
    openBotMatch();
    const Vec2 handle = board().powerBarControl().toWorldSpace({50, 570});
    const long start = game.frameCount();
    // The finger holds the bar pulled for the whole turn. At about 62.6 frames for each second of
    // turnTime, a turn of 25 seconds lasts some 1565 frames.
    game.touchDown(handle);
    game.touchMove(handle - Vec2{0, 400});
    awaitPhase(Phase::BetweenTurns);

    // The rim is 809 long, and is used up at (7 x 92 + 648) / 100 a frame over the turn's seconds.
    EXPECT_NEAR(game.frameCount() - start, 809.0 / 1292 * 100 * board().moverStriker().turnTime, 20);
    EXPECT_EQ(timesPlayed(sounds::kTickingClock), 1);
    // Letting go late, pulling again and tapping the powder button must do nothing once the time
    // is up, so the phase and the powder counter stay as they are.
    game.touchUp(handle - Vec2{0, 400});
    game.drag(handle, handle - Vec2{0, 400});
    game.tap(&board().matchItems().powderButton());
    EXPECT_EQ(board().phase(), Phase::BetweenTurns);
    EXPECT_EQ(counters::get(keys::kPowder), 1);

    awaitNextTurn();
    EXPECT_EQ(board().turnNumber(), 1);
    EXPECT_FALSE(board().isLocalPlayerTurn());
}

TEST_F(TurnTest, ALostConnectionHoldsTheTurnWhichThenEndsOnce) {
    const DeadEnd nowhere(DeadEnd::Refuses);
    openBotMatch();
    config().probeUrl = nowhere.url();
    // The stroke is played, but the turn may not pass on while the probe is refused: after 30
    // seconds the turn number is still 0 and the indicator shows.
    passTurn();
    game.run(30);
    EXPECT_TRUE(ActivityIndicatorLayer::getInstance()->isShown());
    EXPECT_EQ(board().turnNumber(), 0);

    config().probeUrl.clear();
    awaitNextTurn();
    EXPECT_FALSE(ActivityIndicatorLayer::getInstance()->isShown());
    // Reports that come after the turn has moved on must neither end another turn nor bring the
    // indicator back.
    notifications().post(notif::kInternetConnectivity, JsonNumber::create(1));
    notifications().post(notif::kInternetConnectivity, JsonNumber::create(0));
    game.run(2);
    EXPECT_EQ(board().turnNumber(), 1);
    EXPECT_FALSE(ActivityIndicatorLayer::getInstance()->isShown());

    config().probeUrl = nowhere.url();
    awaitPhase(Phase::BetweenTurns);
    // The wait for a connection has a limit. The board is still there after 44 seconds, and two
    // seconds later the main menu has taken its place.
    game.run(44);
    EXPECT_TRUE(ScriptedPlayer::board());
    game.run(2);
    EXPECT_TRUE(game.find<MainMenuScene>());
}

TEST_F(TurnTest, PowderServesTwoOfThePlayersTurnsAndNoneOfTheOpponents) {
    counters::set(keys::kPowder, 2);
    openBotMatch();
    ASSERT_TRUE(player.usePowder());
    EXPECT_EQ(counters::get(keys::kPowder), 1);
    // One powder covers the turn it is used in and the player's next one. It takes 1 off the
    // damping, from 2.2 to 1.2 for discs and from 3.2 to 2.2 for the striker, and the button stays
    // disabled meanwhile.
    for (const bool powdered : {true, true, false}) {
        awaitOwnTurn();
        EXPECT_EQ(board().matchItems().powderButton().isEnabled(), !powdered);
        passTurn();
        EXPECT_EQ(diskDamping(), powdered ? 1.2f : 2.2f);
        EXPECT_EQ(table().striker().body().linearDamping, powdered ? 2.2f : 3.2f);
        awaitNextTurn();
        // The bot's stroke in between has to roll at the normal damping without using up a
        // powdered turn.
        awaitPhase(Phase::Rolling);
        EXPECT_EQ(diskDamping(), 2.2f);
    }
}

TEST_F(TurnTest, TheBullseyeServesOneStrokeInAMatch) {
    counters::set(keys::kBullseye, 5);
    matchsetup::openTimedGame(game);
    EXPECT_FALSE(player.usePowder()) << "the player has none";
    ASSERT_TRUE(player.useBullseye());
    EXPECT_TRUE(me().bullseyeActive);
    passTurn();
    EXPECT_EQ(diskDamping(), 6.2f) << "the break";
    awaitNextTurn();
    EXPECT_FALSE(me().bullseyeActive);
    // Four are left in the counter, so the refusal comes from the limit of one a match.
    EXPECT_FALSE(player.useBullseye());
    EXPECT_EQ(counters::get(keys::kBullseye), 4);
}

TEST_F(TurnTest, AStrikerChosenInTheOpponentsTurnWaitsForThePlayers) {
    openBotMatch(Seat::Upper);
    // Kept as a copy, to compare with the mover's values after the store has closed.
    const StrikerValues bots = board().moverStriker();
    EXPECT_EQ(bots.turnTime, 20 + StrikerCatalogue::find(0).timeValue + 5);
    StrikerCatalogue::select(21);
    game.find<GamePlay>()->onStoreClosed();
    EXPECT_EQ(board().moverStriker().shotPower, bots.shotPower);
    EXPECT_EQ(table().striker().texture()->name(), bots.strikerImage);

    awaitOwnTurn();
    EXPECT_EQ(table().striker().texture()->name(), "gameplay_" + StrikerCatalogue::find(21).strikerImage);
}

}  // namespace
