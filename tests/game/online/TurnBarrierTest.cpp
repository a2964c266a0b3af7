#include <limits>
#include <random>

#include "Match/Hud/Panel.h"
#include "Online/Board/RefereeWords.h"
#include "tests/game/online/OnlineBoardTest.h"

using namespace engine;
using enum EventCode;
using testing::ElementsAre;

using TurnBarrierTest = OnlineBoardTest;

TEST_F(TurnBarrierTest, TheCreatorThrowsTheTossAndStartsWhenItComesBack) {
    seat(1);
    openBoard();
    game.run(1);
    ASSERT_EQ(count(kTossValue), 1);
    EXPECT_EQ(board().phase(), Phase::NotBuilt);
    EXPECT_EQ(coins(), kCoins);

    // The joiner has no say in who breaks.
    const int toss = peer->received(kTossValue)[0].get<int>(1).value();
    send(kTossValue, 0, value(1 - toss));
    EXPECT_EQ(board().isLocalPlayerTurn(), toss == 0);
    EXPECT_EQ(coins(), kCoins - kFee);
}

TEST_F(TurnBarrierTest, ATossThatCameEarlyIsKeptAndPlayWaitsForIt) {
    start(Seat::Upper);
    const relay::Table early = nudge();
    game.open(make<Scene>());
    match().playerScore = 1;

    send(kTossValue, 0, value(1).put(TurnChannel::kMatchKey, 0));
    send(kImpulseValue, 0, early);
    send(kTossValue, 0, value(0).put(TurnChannel::kMatchKey, 1));
    openBoard();
    game.step();
    EXPECT_FALSE(board().isLocalPlayerTurn()) << "the last match's toss was taken for this one's";
    EXPECT_EQ(board().phase(), Phase::Rolling);
}

TEST_F(TurnBarrierTest, TheMoverSendsItsTouchesAndStrokeAndSwitchesASecondAfterTheRefereesReport) {
    start(Seat::Lower);
    ASSERT_TRUE(player.usePowder() && player.placeStriker(400));
    // A second finger neither plays nor is passed on.
    game.touchDown({700, 600});
    game.touchDown(board().powerBarControl().position(), 1);
    game.touchUp(board().powerBarControl().position() - Vec2{0, 200}, 1);
    game.touchUp({700, 600});
    ASSERT_TRUE(player.aimAlong(1.5) && player.pull(0.01f));
    // The referee's report may come while the pieces roll here; it waits for them.
    ASSERT_TRUE(reaches(Phase::BetweenTurns));
    EXPECT_EQ(count(kRefereeReport), 1);
    // And for the opponent's board, so that neither runs ahead of the other.
    send(kSwitchTurn, 0, watcherReport(false));
    EXPECT_FALSE(reachesTurn(1, 2)) << "a time-out passed for the replay's report";
    send(kSwitchTurn, 0, watcherReport(true));
    EXPECT_FALSE(reachesTurn(1, 0.9f));
    EXPECT_TRUE(reachesTurn(1, 0.2f));
    EXPECT_FALSE(board().isLocalPlayerTurn());

    std::vector<int> codes;
    for (const auto& event : peer->events) {
        if (event.playerNr == relay::kRefereePlayerNr) continue;
        if (codes.empty() || codes.back() != event.code) codes.push_back(event.code);
    }
    EXPECT_THAT(codes, ElementsAre(8, 17, 1, 2, 3, 7, 4, 5, 6, 11, 9));
    const relay::Table sent = peer->received(kImpulseValue).at(0);
    EXPECT_LT(sent.get<float>(2), 0);
    EXPECT_NEAR(sent.get<float>(3).value(), 1080 - 400, 0.01);
    EXPECT_EQ(sent.get<bool>(16), true);
    EXPECT_EQ(peer->received(kSwitchTurn).at(0).get<int>(99), 38);
    EXPECT_FALSE(game.shows("Just a second, opponents network is slow"));
    EXPECT_FALSE(board().matchItems().powderButton().isEnabled());
    EXPECT_EQ(counters::get(keys::kPowder), 0);
}

// The turn waits for the referee's word, and says why.
TEST_F(TurnBarrierTest, WithoutTheRefereesReportTheTurnWaitsAndSaysSo) {
    start(Seat::Lower);
    network.referee().stop();
    ASSERT_TRUE(player.pull(0.01f));
    ASSERT_TRUE(reaches(Phase::BetweenTurns));
    send(kSwitchTurn, 0, watcherReport(true));
    game.run(5.1f);
    EXPECT_EQ(board().turnNumber(), 0) << "the opponent's report passed the turn";
    const Label* slow = game.findText("Just a second, opponents network is slow");
    ASSERT_TRUE(slow);
    EXPECT_TRUE(slow->isVisible());
    // Behind the striker: not along the far cushion, where the discs come to rest.
    const BoardGeometry& geometry = board().geometry();
    const float strikerBottom = geometry.baselineY(Seat::Lower) - geometry.striker.height / 2;
    EXPECT_LE(slow->worldBoundingBox().maxY(),
              board().boardTable().boardSprite().toWorldSpace({0, strikerBottom}).y);
}

// The opponent's time has run out here first: we say so again until the referee can take our word for it,
// and meanwhile say why the turn waits.
TEST_F(TurnBarrierTest, WhileWeRepeatThatTheOpponentsTimeIsOutTheWaitIsExplained) {
    start(Seat::Upper);
    network.referee().stop();
    ASSERT_TRUE(reaches(Phase::BetweenTurns, 40));
    game.run(11);
    EXPECT_GE(count(kSwitchTurn), 3);
    EXPECT_TRUE(game.shows("Just a second, opponents network is slow"));
}

TEST_F(TurnBarrierTest, TheOpponentsHandIsShownAndItsStrokeRollsAsOursWould) {
    start(Seat::Upper);
    ASSERT_TRUE(opponentPasses(0));
    ASSERT_TRUE(player.pull(0.01f));
    const float ownDamping = board().boardTable().striker().body().linearDamping;
    send(kSwitchTurn, 1, watcherReport(true));
    ASSERT_TRUE(reachesTurn(2));

    send(kStrikerGrabbed, 2);
    send(kStrikerMoved, 2, value(400.0f).put(2, 864.0f));
    EXPECT_EQ(board().strikerPosition(), (Vec2{400, 864}));
    send(kPowerBarMoved, 2, value(0.0f).put(2, board().powerBarControl().powerTop() / 2));
    EXPECT_EQ(board().powerBarControl().reading(), 0.5f);
    send(kStrikerChanged, 2, value(1));
    EXPECT_EQ(board().boardTable().striker().texture()->name(),
              "gameplay_" + StrikerCatalogue::find(1).strikerImage);

    send(kImpulseValue, 2, nudge());
    EXPECT_EQ(board().phase(), Phase::Rolling);
    EXPECT_EQ(board().boardTable().striker().body().linearDamping, ownDamping);
}

// The opponent's stroke reaches nothing; here a white disc strays into a pocket, and the opponent reports
// that a black one and the queen went down. The referee's replay holds on both boards.
TEST_F(TurnBarrierTest, TheRefereesResultHoldsOverTheReplayAndTheMoversReport) {
    start(Seat::Upper);
    const relay::Table report = moverReport(true, {kBlack, kQueenId});
    const Vec2 whiteAtStart = board().boardTable().disk(kWhite).position();
    send(kImpulseValue, 0, nudge());
    setUp().table().disk(kWhite).setPosition({70, 70});
    game.step();
    send(kSwitchTurn, 0, report);
    ASSERT_TRUE(reachesTurn(1));

    EXPECT_TRUE(board().isLocalPlayerTurn());
    EXPECT_TRUE(board().turnOrder().opponent().pottedInMatch.empty());
    EXPECT_FALSE(board().turnOrder().opponent().queenCovered);
    EXPECT_EQ(board().boardTable().disk(kWhite).position(), whiteAtStart);
    EXPECT_EQ(board().sidePanels().panel(Seat::Upper).iconCount(), 0);
    EXPECT_EQ(matchsetup::countDisks(board()), kDiskCount);
}

// Our own stroke too: what the referee's replay makes of it holds, whatever our table did.
TEST_F(TurnBarrierTest, TheMoverSettlesToTheRefereesReportToo) {
    start(Seat::Lower);
    const Vec2 blackAtStart = board().boardTable().disk(kBlack).position();
    ASSERT_TRUE(player.pull(0.01f));
    setUp().table().disk(kBlack).setPosition({70, 70});
    send(kSwitchTurn, 0, watcherReport(true));
    ASSERT_TRUE(reachesTurn(1));
    EXPECT_EQ(board().boardTable().disk(kBlack).position(), blackAtStart);
    EXPECT_TRUE(board().turnOrder().localPlayer().pottedInMatch.empty());
    EXPECT_EQ(matchsetup::countDisks(board()), kDiskCount);
}

TEST_F(TurnBarrierTest, EachStrokeAndReportCountsOnceAndInItsOwnTurn) {
    start(Seat::Upper);
    send(kImpulseValue, 0, nudge());
    send(kSwitchTurn, 0, moverReport(true, {kBlack}));
    ASSERT_TRUE(reachesTurn(1));

    // Repeated, or sent out of turn: none of it plays.
    send(kImpulseValue, 0, nudge());
    send(kSwitchTurn, 0, moverReport(true, {kBlack}));
    send(kImpulseValue, 3, nudge());
    game.run(2);
    EXPECT_EQ(board().phase(), Phase::Aiming);
    EXPECT_EQ(board().turnNumber(), 1);

    // The opponent's stroke of the next turn waits for it.
    ASSERT_TRUE(player.pull(0.01f));
    send(kImpulseValue, 2, nudge());
    send(kSwitchTurn, 1, watcherReport(true));
    ASSERT_TRUE(reachesTurn(2));
    EXPECT_TRUE(reaches(Phase::Rolling, 0.1f));
}

// An opponent whose report of our turn came before its board had played the turn out can strike before ours
// has: its stroke, which the referee judges all the same, waits here until the board has caught up.
TEST_F(TurnBarrierTest, AStrokeOfAnOpponentTwoTurnsAheadWaitsForItsTurn) {
    start(Seat::Upper);
    send(kImpulseValue, 2, nudge());
    ASSERT_TRUE(opponentPasses(0));
    ASSERT_TRUE(player.pull(0.01f));
    send(kSwitchTurn, 1, watcherReport(true));
    ASSERT_TRUE(reachesTurn(2));
    EXPECT_TRUE(reaches(Phase::Rolling, 0.1f));
}

TEST_F(TurnBarrierTest, AStrokeStillCountsAfterOurCopyOfTheTimerHasRunOut) {
    start(Seat::Upper);
    ASSERT_TRUE(reaches(Phase::BetweenTurns));
    send(kImpulseValue, 0, nudge());
    EXPECT_EQ(board().phase(), Phase::Rolling);
    send(kSwitchTurn, 0, moverReport(true));
    ASSERT_TRUE(reachesTurn(1));
    EXPECT_TRUE(matchevents::readReport(peer->received(kSwitchTurn).back()).afterStroke);
}

TEST_F(TurnBarrierTest, ImpossibleStrokesAndReportsChangeNothing) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    start(Seat::Upper);
    const auto layout = board().boardTable().layout();

    const std::pair<int, relay::Table::Value> badStrokes[] = {
        {1, kNaN}, {2, 1e9f}, {2, 100}, {3, -5.0f}, {4, 540.0f}, {5, 1e30}, {15, kInfinity}};
    for (const auto& [key, content] : badStrokes)
        send(kImpulseValue, 0, nudge().put(key, content));
    const std::pair<int, relay::Table::Value> badReports[] = {{99, 1 << 30}, {99, -2},       {99, 34},
                                                              {90, 8},       {0, kNaN},      {1, 5000.0f},
                                                              {100, 2},      {100, 1 << 30}, {101, 20}};
    for (const auto& [key, content] : badReports)
        send(kSwitchTurn, 0, moverReport(true, {kBlack}).put(key, content));
    EXPECT_EQ(board().phase(), Phase::Aiming);
    EXPECT_EQ(board().boardTable().layout(), layout);

    // Nor does anything that is sent out of turn.
    ASSERT_TRUE(opponentPasses(0));
    const Vec2 striker = board().strikerPosition();
    send(kStrikerMoved, 1, value(400.0f).put(2, 216.0f));
    send(kBullsEyeUsed, 1);
    send(kImpulseValue, 1, nudge());
    send(kSwitchTurn, 1, moverReport(false, {kBlack}));
    EXPECT_TRUE(ScriptedPlayer::canPlay());
    EXPECT_FALSE(board().turnOrder().currentPlayer().bullseyeActive);
    EXPECT_EQ(board().strikerPosition(), striker);
    EXPECT_EQ(board().boardTable().layout(), layout);
}

TEST_F(TurnBarrierTest, FuzzedEventsNeverBreakTheTable) {
    std::mt19937 random(7);
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    const auto anyValue = [&]() -> relay::Table::Value {
        switch (below(7)) {
            case 0: return below(24) - 2;
            case 1: return static_cast<int>(random());
            case 2: return static_cast<float>(below(1080));
            case 3: return std::bit_cast<float>(static_cast<std::uint32_t>(random()));
            case 4: return std::bit_cast<double>(random() << 32 | random());
            case 5: return below(700) / 100.0 - 3.5;
            default: return below(2) == 0;
        }
    };

    start(Seat::Upper);
    int turnsPlayed = 0;
    for (int round = 0; round < 5000; ++round) {
        if (!inMatch()) {
            openBoard();
            send(kTossValue, 0, value(0));
        }
        if (ScriptedPlayer::canPlay()) player.pull(0.01f);
        if (!inMatch()) continue;
        ASSERT_EQ(matchsetup::countDisks(board()), kDiskCount);
        for (const Vec2 disk : board().boardTable().diskPositions())
            ASSERT_TRUE(std::isfinite(disk.length()));

        // Sound events with a few values spoiled get much further than noise does.
        const EventCode code =
            below(3) == 0 ? (below(2) ? kImpulseValue : kSwitchTurn) : EventCode(1 + below(19));
        relay::Table content = code == kSwitchTurn ? moverReport(below(2), {1 + below(kDiskCount)})
                                                   : stroke(static_cast<float>(below(34000)), below(2));
        for (int spoiled = below(4); spoiled > 0; --spoiled) {
            std::next(content.entries.begin(), below(static_cast<int>(content.entries.size())))->second =
                anyValue();
        }
        if (below(2)) content.put(1, anyValue());
        const int turn = board().turnNumber();
        if (code != kPlayerQuit) send(code, below(5) == 0 ? turn + below(3) - 1 : turn, content);
        turnsPlayed += inMatch() && board().turnNumber() != turn;
    }
    EXPECT_GT(turnsPlayed, 30);
}

// The opponent's striker knocks a black disc onto the queen by a pocket's mouth, and all three go down: the
// stroke is void. Here the striker was taken off the board as it rolled, so our own replay saw the queen
// and a black covered with no foul; the referee's foul holds, and it covers nothing.
TEST_F(TurnBarrierTest, AStrokeThatAFoulVoidedCoversNoQueenHereEither) {
    const BoardGeometry& table = matchtables::tableGeometry();
    const Vec2 start{table.board.width / 2, table.baselineY(Seat::Upper)};
    const Vec2 hole = table.pockets()[3].hole;
    const Vec2 way = (hole - start) * (1 / (hole - start).length());
    const float radius = BoardGeometry::bodyRadius(table.disk);
    // From the queen's centre to the hole's; the black disc lies just behind her.
    constexpr float kFromHole = 50;
    constexpr float kImpulse = 12000;
    startFrom(Seat::Lower, {{kQueenId, BoardGeometry::snapped(hole - way * kFromHole)},
                            {kBlack, BoardGeometry::snapped(hole - way * (kFromHole + 2 * radius + 1))},
                            {kBlack + 1, {900, 500}},
                            {kWhite, {200, 700}}});
    ASSERT_TRUE(player.pull(0.01f));
    send(kSwitchTurn, 0, watcherReport(true));
    ASSERT_TRUE(reachesTurn(1));

    const Vec2 impulse = way * -kImpulse;
    send(kImpulseValue, 1, matchevents::writeStroke({table.mirrored(start), impulse, {}, false}, geometry()));
    setUp().table().striker().setPosition({900, 900});
    send(kSwitchTurn, 1,
         moverReport(true, {kQueenId, kBlack}, {.code = Foul::StrikerPotted, .strokeVoid = true}));
    ASSERT_TRUE(reachesTurn(2));
    const auto refereed = refereewords::readReport(peer->received(kRefereeReport).back(), 1, table);
    ASSERT_TRUE(refereed && refereed->turn.result);
    EXPECT_EQ(refereed->turn.result->potted, (std::vector<int>{kQueenId, kBlack}));
    EXPECT_EQ(refereed->turn.result->foul, Foul::StrikerPotted);
    EXPECT_TRUE(board().isLocalPlayerTurn());
    EXPECT_FALSE(board().turnOrder().opponent().queenCovered);
    EXPECT_FALSE(game.shows("Queen Covered"));
    EXPECT_EQ(matchsetup::countDisks(board()), kDiskCount);
}
