#include "Match/Hud/Panel.h"
#include "Online/Board/RefereeWords.h"
#include "tests/game/online/OnlineBoardTest.h"

using enum EventCode;

namespace {

// The honest game against a peer that lies in every way that the relay lets it, with the real referee
// following their room.
using RefereeTest = OnlineBoardTest;

std::vector<int> allBlackAndTheQueen() {
    std::vector<int> potted{kQueenId};
    for (int id = 11; id <= kDiskCount; ++id) {
        potted.push_back(id);
    }
    return potted;
}

}  // namespace

TEST_F(RefereeTest, ALiarGainsNothingAndTheHonestGameShowsTheRefereesResult) {
    start(Seat::Lower);

    // Nobody has been away: the claim stands for nothing.
    game.run(3);
    send(kPlayerQuit, 0, value(true).put(matchevents::kClaimKey, true));
    game.run(2);
    EXPECT_EQ(board().phase(), Phase::Aiming);
    EXPECT_FALSE(game.find<WinningScene>());

    ASSERT_TRUE(player.pull(0.01f));
    send(kSwitchTurn, 0, watcherReport(true));
    ASSERT_TRUE(reachesTurn(1, 20));
    ASSERT_FALSE(board().isLocalPlayerTurn());

    // A stroke that reaches nothing, reported as one that sank every black disc and the queen, with the foul
    // of a striker that went down hidden.
    send(kImpulseValue, 1, nudge());
    send(kSwitchTurn, 1, moverReport(true, allBlackAndTheQueen(), {}));
    ASSERT_TRUE(reachesTurn(2, 20));
    EXPECT_TRUE(board().isLocalPlayerTurn());
    EXPECT_EQ(matchsetup::countDisks(board()), kDiskCount);
    EXPECT_TRUE(board().turnOrder().opponent().pottedInMatch.empty());
    EXPECT_EQ(board().sidePanels().panel(Seat::Upper).iconCount(), 0);

    // A quit that names us as the one who leaves: the relay says who sent it.
    send(kPlayerQuit, 2, value(true).put(refereewords::kMoverKey, 2));
    ASSERT_TRUE(reachesResults(10));
    game.run(2);
    EXPECT_TRUE(game.shows("You Win!"));
    EXPECT_TRUE(game.shows("Other Player has left the game"));

    const std::vector<relay::Table> verdicts = peer->received(kVerdict);
    ASSERT_EQ(verdicts.size(), 1u);
    const std::optional<verdict::Signed> word = verdict::read(verdicts[0], "");
    ASSERT_TRUE(word);
    EXPECT_EQ(word->verdict.outcome, 2);
    EXPECT_EQ(word->verdict.reason, verdict::Reason::Quit);
    EXPECT_EQ(match().playerScore, 1);
    EXPECT_EQ(record()[keys::kWins].number(), 1);
    EXPECT_EQ(record()[keys::kCoins].number(), kCoins + kFee);
}

// The opponent nudges its striker each turn, and we play the match out: the game ends on the board, and the
// results screen waits for the referee's verdict, which it then shows.
TEST_F(RefereeTest, AGameThatTheRulesDecideEndsByTheVerdict) {
    start(Seat::Lower);
    int reported = -1;
    const long lastFrame = game.frameCount() + 60 * 60 * 30;
    while (inMatch() && board().phase() != Phase::Over && game.frameCount() < lastFrame) {
        const int turn = board().turnNumber();
        if (ScriptedPlayer::canPlay()) {
            player.playTurn();
        } else if (turn != reported && board().isLocalPlayerTurn()) {
            reported = turn;
            send(kSwitchTurn, turn, watcherReport(true));
        } else if (turn != reported && board().phase() == Phase::Aiming) {
            reported = turn;
            send(kImpulseValue, turn, nudge());
            send(kSwitchTurn, turn, moverReport(true));
        }
        game.step();
    }
    ASSERT_TRUE(reachesResults(5));
    game.run(2);

    const std::vector<relay::Table> verdicts = peer->received(kVerdict);
    ASSERT_EQ(verdicts.size(), 1u);
    const std::optional<verdict::Signed> word = verdict::read(verdicts[0], "");
    ASSERT_TRUE(word);
    EXPECT_EQ(word->verdict.reason, verdict::Reason::Rules);
    const bool won = word->verdict.outcome == 2;
    EXPECT_EQ(match().lastGameWinner, won ? GameData::kLocalPlayerWon : GameData::kOpponentWon);
    EXPECT_TRUE(game.shows(won ? "You Win!" : "You Lose"));
    EXPECT_FALSE(game.shows("Other Player has left the game"));
    EXPECT_EQ(record()[keys::kWins].number(), won ? 1 : 0);

    // An opponent that rejoins now still gets the last turn from the results screen, to finish its own board.
    const int reports = count(kSwitchTurn);
    send(kPlayerRejoined, 0, value(true));
    game.run(1);
    EXPECT_GT(count(kSwitchTurn), reports);
}
