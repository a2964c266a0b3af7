#include "App/ActivityIndicatorLayer.h"
#include "Online/Board/KeptEvidence.h"
#include "engine/core/WallClock.h"
#include "tests/game/online/OnlineBoardTest.h"

using namespace engine;
using enum EventCode;

namespace {

class MatchConnectionTest : public OnlineBoardTest {
protected:
    static constexpr const char* kOpponentLeft = "Other Player has left the game";
    static constexpr const char* kCalledOff = "The match was called off. Your entry fee of 50 coins is back.";

    void loseOwnLine() {
        network.cable().cut();
        ASSERT_TRUE(reachesState(State::Disconnected, 7));
    }
    void regainOwnLine() {
        network.cable().mend();
        ASSERT_TRUE(reachesState(State::InRoom, 15));
        game.step(4);
    }

    void expectPaid(int wins) {
        game.run(3);
        EXPECT_EQ(match().playerScore, wins);
        EXPECT_EQ(record()[keys::kWins].number(), wins);
        EXPECT_EQ(record()[keys::kCoins].number(), kCoins - kFee + wins * 2 * kFee);
    }
    void expectLost(float within) {
        ASSERT_TRUE(reachesResults(within));
        game.run(2);
        EXPECT_TRUE(game.shows("You Lose"));
        expectPaid(0);
    }
    /// In the game's time, from now.
    std::optional<float> learns(std::string_view text, float within) {
        const double since = engine::director().time();
        if (!game.runUntil([&] { return game.shows(text); }, within)) return std::nullopt;
        return static_cast<float>(engine::director().time() - since);
    }
    void expectFreeOfCharge() {
        EXPECT_EQ(record()[keys::kCoins].number(), kCoins);
        EXPECT_EQ(record()[keys::kGames].number(), 0);
    }
};

}  // namespace

TEST_F(MatchConnectionTest, AStrokeThatWasCutOffIsSentAgainAfterTheRejoin) {
    start(Seat::Lower);
    network.cable().cut();
    ASSERT_TRUE(player.pull(0.01f));
    loseOwnLine();
    EXPECT_TRUE(ActivityIndicatorLayer::getInstance()->isShown());
    EXPECT_EQ(count(kImpulseValue), 0);

    regainOwnLine();
    EXPECT_FALSE(ActivityIndicatorLayer::getInstance()->isShown());
    EXPECT_EQ(count(kPlayerRejoined), 1);
    EXPECT_EQ(count(kImpulseValue), 1);
    EXPECT_EQ(count(kSwitchTurn), 1);
}

TEST_F(MatchConnectionTest, TheTurnTimerStandsStillWhileTheLineIsDown) {
    start(Seat::Lower);
    loseOwnLine();
    game.run(33);
    regainOwnLine();
    EXPECT_TRUE(ScriptedPlayer::canPlay());
}

TEST_F(MatchConnectionTest, ARejoinerGetsTheReportOfATurnThatHasPassedHere) {
    start(Seat::Upper);
    ASSERT_TRUE(opponentPasses(0));
    const relay::Table report = peer->received(kSwitchTurn).at(0);
    send(kPlayerRejoined, 0, value(true));
    EXPECT_THAT(peer->received(kSwitchTurn), testing::ElementsAre(report, report));
}

// The relay keeps the room, and any claim in it, for two minutes after the last player has gone.
TEST_F(MatchConnectionTest, ALineThatStaysDownEndsInTheMenuAfter100Seconds) {
    start(Seat::Lower);
    loseOwnLine();
    EXPECT_FALSE(reachesMenu(99));
    EXPECT_TRUE(reachesMenu(2));
    expectPaid(0);
}

// Nobody was there to claim the match, so whoever comes back first may.
TEST_F(MatchConnectionTest, BothAwayForLongStillEndsWithAWinner) {
    start(Seat::Lower);
    peer->cable.cut();
    loseOwnLine();
    game.run(60);
    regainOwnLine();
    ASSERT_TRUE(reachesResults(50));
    EXPECT_TRUE(game.shows(kOpponentLeft));
    expectPaid(1);
}

TEST_F(MatchConnectionTest, AnOpponentWhoStaysAwayLosesAndOneWhoReturnsDoesNot) {
    start(Seat::Lower);
    peer->cable.cut();
    game.run(40);
    peer->cable.mend();
    ASSERT_TRUE(peer->rejoin());
    EXPECT_FALSE(reachesResults(20));

    peer->cable.cut();
    EXPECT_FALSE(reachesResults(48));
    ASSERT_TRUE(reachesResults(5));
    EXPECT_TRUE(game.shows(kOpponentLeft));
    expectPaid(1);
}

// Our line dies unnoticed just before the 45 s are over, as the opponent comes back and goes on to win.
TEST_F(MatchConnectionTest, TwoDropsDoNotMakeTwoWinners) {
    start(Seat::Lower);
    peer->cable.cut();
    game.run(48);
    network.cable().cut();
    peer->cable.mend();
    ASSERT_TRUE(peer->rejoin());
    EXPECT_FALSE(reachesResults(20));

    // They left without a word, after a break too brief for anybody to have won by it: once the room has
    // ended, the referee calls the match off.
    ASSERT_TRUE(peer->leave());
    network.cable().mend();
    EXPECT_TRUE(reachesMenu(20));
    closeStillOpenNotice();
    EXPECT_TRUE(game.runUntil([this] { return game.shows(kCalledOff); }, 200));
    game.run(3);
    expectFreeOfCharge();
}

// Nobody has been away, so the referee refuses the claim, and we play on.
TEST_F(MatchConnectionTest, AnOpponentsClaimIsNeitherAWinNorALoss) {
    start(Seat::Lower);
    send(kPlayerQuit, 0, value(true).put(2, true));
    EXPECT_FALSE(reachesResults(10));
    EXPECT_TRUE(inMatch());
    ASSERT_TRUE(player.pull(0.01f));
    send(kSwitchTurn, 0, watcherReport(true));
    EXPECT_TRUE(reachesTurn(1));
}

// The opponent comes back and claims the match just as we claim it, and the news of its return is held up on
// our line. By the relay's clock neither claim stands.
TEST_F(MatchConnectionTest, ClaimsThatCrossNeitherWin) {
    start(Seat::Lower);
    peer->cable.cut();
    ASSERT_TRUE(game.runUntil([] { return logic().opponentPresence() == NetworkLogic::Presence::Away; }, 10));
    game.run(43);
    network.cable().setLoss(0, 1);
    peer->cable.mend();
    ASSERT_TRUE(peer->rejoin());
    opponentQuits(true);
    game.run(5);
    network.cable().mend();
    EXPECT_FALSE(reachesResults(10));
    EXPECT_EQ(peer->received(kVerdict).size(), 0u);
}

// Our claim cannot stand while the opponent is there, so the match is left to the referee's word on it.
TEST_F(MatchConnectionTest, AnOpponentWhoNeverReportsDoesNotKeepUsForEver) {
    start(Seat::Upper);
    ASSERT_TRUE(reachesMenu(200));
    closeStillOpenNotice();
    expectPaid(0);
}

TEST_F(MatchConnectionTest, AQuitIsPaidOnceHoweverOftenItIsSaid) {
    start(Seat::Lower);
    opponentQuits();
    opponentQuits();
    ASSERT_TRUE(reachesResults(3));
    EXPECT_TRUE(game.shows(kOpponentLeft));
    game.run(50);
    expectPaid(1);
}

TEST_F(MatchConnectionTest, LeavingTellsTheOpponentFirst) {
    start(Seat::Lower);
    game.tapPicture("menu_button.png");
    game.run(0.6f);
    ASSERT_TRUE(game.tapText("Leave") && game.tapPicture("btn_leave.png"));
    EXPECT_TRUE(reachesMenu(2));
    EXPECT_EQ(count(kPlayerQuit), 1);
    EXPECT_EQ(logic().getState(), State::Disconnected);
    expectPaid(0);
}

// The stroke may yet decide the game, and the referee has it: a player who leaves while it rolls learns
// first.
TEST_F(MatchConnectionTest, LeavingWhileAStrokeRollsWaitsForTheRefereesWordOnIt) {
    start(Seat::Upper);
    send(kImpulseValue, 0, stroke(4000));
    ASSERT_EQ(board().phase(), Phase::Rolling);
    game.tapPicture("menu_button.png");
    game.run(0.6f);
    ASSERT_TRUE(game.tapText("Leave") && game.tapPicture("btn_leave.png"));
    game.step(2);
    ASSERT_EQ(board().phase(), Phase::Rolling);
    EXPECT_EQ(count(kPlayerQuit), 0);
    EXPECT_TRUE(reachesMenu(20));
    EXPECT_EQ(count(kPlayerQuit), 1);
    expectPaid(0);
}

TEST_F(MatchConnectionTest, AMissingTossEndsInTheMenuFreeOfCharge) {
    seat(2);
    openBoard();
    EXPECT_TRUE(reachesMenu(21));
    expectFreeOfCharge();
}

TEST_F(MatchConnectionTest, AnOpponentWhoLeftAfterItsTossCostsNothing) {
    seat(2);
    send(kTossValue, 0, value(0));
    ASSERT_TRUE(peer->leave());
    game.step(4);
    openBoard();
    EXPECT_TRUE(reachesMenu(1));
    expectFreeOfCharge();
}

// The relay keeps a player's last words for an opponent who is away, and hands them over on the rejoin.
TEST_F(MatchConnectionTest, AQuitMadeWhileOurLineWasDownIsAWinWhenWeAreBack) {
    start(Seat::Lower);
    loseOwnLine();
    opponentQuits();
    ASSERT_TRUE(peer->leave());
    network.cable().mend();
    ASSERT_TRUE(reachesResults(20));
    EXPECT_TRUE(game.shows(kOpponentLeft));
    expectPaid(1);
}

// We were away a few seconds only, so the claim that we find stands for nothing: the room ends with nothing
// decisive in it.
TEST_F(MatchConnectionTest, AnEarlyClaimFoundOnOurReturnIsNoLoss) {
    start(Seat::Lower);
    loseOwnLine();
    opponentQuits(true);
    ASSERT_TRUE(peer->leave());
    network.cable().mend();
    ASSERT_TRUE(reachesMenu(20));
    closeStillOpenNotice();
    EXPECT_TRUE(game.runUntil([this] { return game.shows(kCalledOff); }, 200));
    game.run(3);
    expectFreeOfCharge();
}

// The restarted relay knows nothing of the room, so no verdict can come of it, and only the referee's verdict
// gives a fee back.
TEST_F(MatchConnectionTest, ARestartedRelayLeavesTheMatchOpenAndGivesNothingBackUnproved) {
    start(Seat::Lower);
    network.restartServer();
    ASSERT_TRUE(reachesMenu(20));
    closeStillOpenNotice();
    game.run(60);
    EXPECT_FALSE(game.shows(kCalledOff));
    expectPaid(0);
}

// --- Matches that no board plays any more ---

// Nobody can have claimed the match, so when the room has ended with nothing decisive in it, both learn so.
TEST_F(MatchConnectionTest, BothAwayPastTheLimitIsCalledOffOnBothSidesOnce) {
    start(Seat::Lower);
    peer->cable.cut();
    loseOwnLine();
    ASSERT_TRUE(reachesMenu(101));
    closeStillOpenNotice();
    expectPaid(0);
    network.cable().mend();
    // The room waits two minutes for its players, and until it ends nothing is settled.
    const std::optional<float> learned = learns(kCalledOff, 90);
    ASSERT_TRUE(learned);
    EXPECT_GT(*learned, 10);
    game.run(3);
    expectFreeOfCharge();
    // The menu under the message shows the fee back too.
    EXPECT_TRUE(game.shows(std::to_string(kCoins)));
    EXPECT_FALSE(game.shows(std::to_string(kCoins - kFee)));

    peer->cable.mend();
    EXPECT_EQ(peer->lookUp(), relay::Error::RoomEnded);
    EXPECT_EQ(keptevidence::judge(peer->lookedUp, "", 1, 0, relay::Error::RoomEnded).verdict,
              keptevidence::Verdict::CalledOff);

    relaunch();
    game.run(60);
    expectFreeOfCharge();
}

// They may have left as the winner, or the room may hold their claim; once the room has ended, its record
// tells that neither is so.
TEST_F(MatchConnectionTest, AnOpponentWhoLeftWithoutAWordDuringALongBreakCallsTheMatchOff) {
    start(Seat::Lower);
    loseOwnLine();
    game.run(50);
    ASSERT_TRUE(peer->leave());
    network.cable().mend();
    ASSERT_TRUE(reachesMenu(20));
    closeStillOpenNotice();
    expectPaid(0);
    EXPECT_TRUE(learns(kCalledOff, 180));
    game.run(3);
    expectFreeOfCharge();
}

TEST_F(MatchConnectionTest, AClaimMadeAfterWeGaveUpIsALossLearnedWhenTheLineIsBack) {
    start(Seat::Lower);
    loseOwnLine();
    game.run(45);
    opponentQuits(true);
    ASSERT_TRUE(peer->leave());
    ASSERT_TRUE(reachesMenu(60));
    closeStillOpenNotice();
    game.run(30);
    network.cable().mend();
    EXPECT_TRUE(learns("The match was decided while you were away. You lost it.", 30));
    expectPaid(0);
    EXPECT_EQ(record()[keys::kWinStreak].number(), 0);
    EXPECT_EQ(record()[keys::kXp].number(), match().losingPoints);
}

TEST_F(MatchConnectionTest, AGameKilledWhileAwayIsSettledOnceOnRelaunch) {
    start(Seat::Lower);
    loseOwnLine();
    opponentQuits();
    ASSERT_TRUE(peer->leave());
    relaunchAfterKill();
    network.cable().mend();
    EXPECT_TRUE(learns("The match was decided while you were away. You win 100 coins.", 60));
    game.run(3);
    EXPECT_EQ(record()[keys::kWins].number(), 1);
    EXPECT_EQ(record()[keys::kCoins].number(), kCoins + kFee);

    relaunch();
    game.run(60);
    EXPECT_EQ(record()[keys::kCoins].number(), kCoins + kFee);
}

// The referee's verdict decides, the same way for both players, whoever reads it; nothing that a player left
// in the room does.
TEST(KeptEvidenceTest, OnlyTheRefereesVerdictCounts) {
    using keptevidence::Verdict;
    using relay::Error;
    const auto verdict = [](int by, int match, int outcome, verdict::Reason reason = verdict::Reason::Rules) {
        const verdict::Verdict word{.match = match, .outcome = outcome, .reason = reason};
        return relay::ForwardedEvent{by, 21, verdict::write(word, {})};
    };
    const relay::ForwardedEvent claim{1, 10, relay::Table().put(1, true).put(2, true).put(96, 0)};
    const relay::ForwardedEvent quit{2, 10, relay::Table().put(1, true).put(96, 0)};
    const relay::ForwardedEvent report{1, 9,
                                       matchevents::writeReport({true, {}, 1}, BoardGeometry{}).put(96, 0)};
    const struct {
        std::vector<relay::ForwardedEvent> kept;
        Error room;
        Verdict forPlayerOne;
        Verdict forPlayerTwo;
    } cases[] = {
        {{claim, quit, report}, Error::RoomEnded, Verdict::Undecided, Verdict::Undecided},
        {{claim, quit, report}, Error::None, Verdict::Undecided, Verdict::Undecided},
        {{verdict(0, 0, 2)}, Error::RoomNotFound, Verdict::Spent, Verdict::Spent},
        {{claim, verdict(0, 0, 2)}, Error::None, Verdict::Lost, Verdict::Won},
        {{verdict(0, 0, 0)}, Error::RoomEnded, Verdict::CalledOff, Verdict::CalledOff},
        {{verdict(0, 1, 1), verdict(0, 0, 2)}, Error::RoomEnded, Verdict::Lost, Verdict::Won},
        {{verdict(1, 0, 1), verdict(2, 0, 2)}, Error::RoomEnded, Verdict::Undecided, Verdict::Undecided},
        // A quit counts no game for the one who quit.
        {{verdict(0, 0, 2, verdict::Reason::Quit)}, Error::None, Verdict::Spent, Verdict::Won},
    };
    for (const auto& [kept, room, one, two] : cases) {
        const keptevidence::Finding first = keptevidence::judge(kept, "room", 1, 0, room);
        EXPECT_EQ(first.verdict, one) << kept.size() << " " << static_cast<int>(room);
        EXPECT_EQ(keptevidence::judge(kept, "room", 2, 0, room).verdict, two)
            << kept.size() << " " << static_cast<int>(room);
        EXPECT_EQ(first.word.has_value(), one != Verdict::Undecided && one != Verdict::Spent);
        EXPECT_EQ(keptevidence::judge(kept, "room", 2, 0, room).word.has_value(),
                  two != Verdict::Undecided && two != Verdict::Spent);
    }
}
