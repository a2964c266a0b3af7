/*
 * Tests the screen after a match: what is paid, and how both sides agree on another game. The
 * fixture records a lost online match with its fee already taken, so a test changes the winner or
 * the opponent first and then calls open(). From there touches drive our side, a scripted peer the
 * other, and the results are read from the screen, the backend record and the events the peer
 * received.
 */
#include "App/JsonFields.h"
#include "Match/Results/MatchStatistics.h"
#include "Match/WinningScene.h"
#include "Online/Results/OnlineRematch.h"
#include "tests/driver/RigVerdict.h"
#include "tests/game/lobby/LobbyTest.h"

using namespace engine;
using relay::Table;
using testing::ElementsAre;

namespace {

constexpr char kWants[] = "I want to play again";
constexpr char kDeclines[] = "I can't play right now";

// The wish travels as a bool under key 1; the type matters, as a number there does not count as
// consent.
Table answer(bool wants) {
    return Table().put(1, wants);
}

class Results : public LobbyTest {
protected:
    Results() {
        match().entryFee = kFee;
        match().playerSkillLevel = 1;
        match().lastGameWinner = GameData::kOpponentWon;
        match().opponentData = json::object({{keys::kNickName, "Rival"}, {keys::kWins, 7}});
        // Takes the fee, so the tests below start from 1000 - 50 = 950 coins.
        recordMatchEntry(match(), 0, false, GameType::Online);
    }

    /// The referee's word on the match, which the backend pays by.
    void open() {
        // The verdict is made from the winner set at this moment, so a test that wants a win has
        // to say so before it opens the screen.
        match().verdict = rigVerdict(me.objectId, match().lastGameWinner == GameData::kLocalPlayerWon);
        game.open(WinningScene::createScene());
    }

    void otherSays(bool wants) {
        other.send(EventCode::kPlayAgain, answer(wants));
        // Gives the event a few frames to cross the relay.
        game.step(3);
    }

    // Initialised before the constructor's body, so both players are seated when the match is
    // recorded. Ours is seat 2.
    ScriptedPeer& other = *network.seatWithGame(2);
};

TEST_F(Results, AWinIsPaidOnceEvenWhenTheMatchEndsTwiceInAFrame) {
    setRecord({{keys::kWinStreak, 2}});
    match().lastGameWinner = GameData::kLocalPlayerWon;
    // open() replaces this scene in the same frame. The payment still has to happen once: 950 +
    // 100 = 1050 coins, and a streak of 3, not 4.
    director().replaceScene(WinningScene::createScene());
    open();
    game.run(2);

    EXPECT_TRUE(game.shows("You Win!") && game.shows("80 Experience Points"));
    const JsonView stored = record();
    const std::pair<const char*, int> expected[] = {{keys::kCoins, kCoins - kFee + 100},
                                                    {keys::kTotalWinnings, 100},
                                                    {keys::kMonthWinnings, 100},
                                                    {keys::kWins, 1},
                                                    {keys::kWinStreak, 3},
                                                    {keys::kXp, 80}};
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(stored[key].number(), value) << key;
    }
}

TEST_F(Results, ALossEndsTheStreakAndTheVideoPaysEachTime) {
    setRecord({{keys::kWinStreak, 2}});
    open();
    game.run(2);
    EXPECT_TRUE(game.shows("You Lose"));
    EXPECT_EQ(record()[keys::kWinStreak].number(), 0);
    EXPECT_EQ(record()[keys::kXp].number(), 35);
    // The opponent's own count goes from 7 to 8, as our loss is a win for them.
    EXPECT_EQ(json::intField(match().opponentData, keys::kWins), 8);

    // A video pays 50 coins and may be watched again: 950 becomes 1000, then 1050.
    for (const int expected : {kCoins - kFee + 50, kCoins - kFee + 100}) {
        game.tapText("Free Coins");
        ASSERT_TRUE(java.accept(JavaSide::Dialog::Video));
        EXPECT_EQ(record()[keys::kCoins].number(), expected);
    }
}

TEST_F(Results, ANewLevelHoldsTheButtonsUntilItsPopupIsClosed) {
    // 99 points and the 35 for a loss make 134, enough for level 2 and its popup.
    counters::set(keys::kXp, 99);
    open();
    game.tapText("Play Again");
    game.tapPicture("btn_back.png");
    game.run(3.5f);
    EXPECT_TRUE(other.events.empty());
    EXPECT_TRUE(game.shows("You have been promoted to Level 2"));
    EXPECT_EQ(match().playerSkillLevel, 2);

    // The same button now closes the popup and does not leave the screen; only after that does the
    // offer go out.
    game.tapPicture("btn_back.png");
    game.tapText("Play Again");
    game.step(2);
    EXPECT_EQ(other.events.size(), 1u);
}

TEST_F(Results, AnOfferBehindTheLastMatchsLeftoversIsHeard) {
    // This event is queued before the offer, so the screen has to look past it to find the offer.
    other.send(EventCode::kSwitchTurn);
    otherSays(true);
    open();
    game.step();
    EXPECT_TRUE(game.shows(kWants));
    EXPECT_FALSE(inMatch());

    game.tapText("Play Again");
    // The other side has already agreed, so our tap starts the match at once.
    ASSERT_TRUE(reachesMatch(GameType::Online, 0.1f));
    game.step(2);
    EXPECT_THAT(other.received(EventCode::kPlayAgain), ElementsAre(answer(true)));
}

TEST_F(Results, OurOfferNeedsTheStakeAndWaitsForTheirs) {
    open();
    // With 49 coins the offer is refused by a message and nothing is sent. With exactly 50 it goes
    // out.
    setRecord({{keys::kCoins, kFee - 1}});
    game.tapText("Play Again");
    EXPECT_EQ(game.dismissMessage(), "Not Enough Coins: You do not have enough coins");

    setRecord({{keys::kCoins, kFee}});
    game.tapText("Play Again");
    game.tapText("Play Again");
    game.run(5);
    // Three taps have led to one offer: the first lacked the stake and the last was a repeat.
    EXPECT_EQ(other.events.size(), 1u);
    // An offer alone costs nothing.
    EXPECT_EQ(coins(), kFee);

    otherSays(true);
    EXPECT_TRUE(reachesMatch(GameType::Online, 0.1f));
}

TEST_F(Results, OnlyWhatFollowsTheAgreementIsLeftForTheNewBoard) {
    OnlineRematch rematch(logic());
    rematch.offer();
    // The toss sent before the agreement belongs to the old match and has to go. The one after it
    // belongs to the new board, so the second update() must leave it in the queue.
    other.send(EventCode::kTossValue, Table().put(1, 0));
    other.send(EventCode::kPlayAgain, answer(true));
    other.send(EventCode::kTossValue, Table().put(1, 1));
    game.step(3);
    rematch.update();
    rematch.update();

    ASSERT_EQ(logic().eventQueue.size(), 1u);
    EXPECT_EQ(logic().eventQueue.front().get<int>(1), 1);
}

TEST_F(Results, AnOfferEndsWithARefusalOrTheOpponentsDeparture) {
    open();
    // The endings are a plain refusal, an answer with a number where a bool belongs, and a lost
    // line. The cut comes last because the peer cannot send another offer after it.
    const std::function<void()> endings[] = {
        [&] { otherSays(false); },
        [&] { other.send(EventCode::kPlayAgain, Table().put(1, 1)); },
        [&] { other.cable.cut(); },
    };
    for (const auto& end : endings) {
        // A new offer has to bring the button back even after an earlier refusal.
        otherSays(true);
        ASSERT_TRUE(game.shows(kWants) && game.shows("Play Again"));
        end();
        game.run(6);
        EXPECT_TRUE(game.shows(kDeclines));
        EXPECT_FALSE(game.shows("Play Again"));
    }
    EXPECT_EQ(coins(), kCoins - kFee) << "only the match's own fee";
}

TEST_F(Results, AnOpponentWhoRejoinsLateGetsTheEndOfTheMatchAndOurOffer) {
    other.cable.cut();
    // Stands for the last moves that the absent opponent has missed. They must arrive before our
    // offer, which was also made while the line was down.
    logic().closingEvents = {{EventCode::kImpulseValue, {}}, {EventCode::kSwitchTurn, Table().put(90, 10)}};
    open();
    game.tapText("Play Again");
    game.run(6);
    other.cable.mend();
    ASSERT_TRUE(other.rejoin());
    other.send(EventCode::kPlayerRejoined);
    game.step(4);

    ASSERT_EQ(other.events.size(), 3u);
    EXPECT_EQ(other.events[1].content, Table().put(90, 10));
    EXPECT_EQ(other.events[2].content, answer(true));
    EXPECT_FALSE(game.shows(kDeclines));
}

TEST_F(Results, BackDeclinesAndLeavesTheRoom) {
    open();
    game.tapPicture("btn_back.png");
    ASSERT_TRUE(reachesMenu(1));
    // The refusal has to reach the other side before the room is left.
    EXPECT_THAT(other.received(EventCode::kPlayAgain), ElementsAre(answer(false)));
    EXPECT_EQ(other.comingsAndGoings.back(), "2 left");
    EXPECT_EQ(logic().getState(), State::Disconnected);
}

TEST_F(Results, BackWorksOnADeadLine) {
    open();
    network.cable().cut();
    game.tapPicture("btn_back.png");
    EXPECT_TRUE(reachesMenu(6));
}

TEST_F(Results, AnOpponentWhoLeftTheMatchCannotBeAskedAgain) {
    match().opponentLeftGame = true;
    // The disconnection that follows from this arrives when the result screen is already open.
    logic().leaveRoom();
    open();
    game.run(1);
    EXPECT_TRUE(game.shows("Other Player has left the game"));
    EXPECT_FALSE(game.shows("Play Again") || game.shows(kDeclines));
    EXPECT_TRUE(game.find<WinningScene>()) << "a disconnection that nobody asked for here changes nothing";
}

TEST_F(Results, TheComputerOpponentKeepsItsLevelAndDeclinesAfterTwoSeconds) {
    logic().hangUp();
    match().opponentIsBot = true;
    // The level shown has to be the stored 3, not one worked out from 0 experience points.
    match().opponentData = json::object({{keys::kXp, "0"}, {keys::kBotLevel, 3}});
    open();
    // The checks at 1.8 and 2.2 seconds enclose the two seconds after which the computer declines.
    game.run(1.8f);
    EXPECT_TRUE(game.shows("3") && game.shows("Play Again"));
    game.run(0.4f);
    EXPECT_TRUE(game.shows(kDeclines));
    EXPECT_FALSE(game.shows("Play Again"));

    game.tapPicture("btn_back.png");
    EXPECT_TRUE(game.find<MainMenuScene>());
}

}  // namespace
