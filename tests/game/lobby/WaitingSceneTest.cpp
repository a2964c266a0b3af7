/*
 * Opens the waiting scene, by a search or by an accepted challenge, and checks whether it ends in
 * an online match, a match against the computer or the menu. Scripted peers on a simulated relay
 * play the other side: meet() brings one into the game's room, and introduce() then lets it say
 * who it is and whether it is ready. Game time moves only while a test steps or runs the game, so
 * the waits can be pinned to fractions of a second. The expect helpers check the ending together
 * with the coins and the closed connection.
 */
#include <set>

#include "App/Commons.h"
#include "App/JsonFields.h"
#include "Online/PlayerSelectionScene.h"
#include "Online/PlayerSelectionSceneChellenge.h"
#include "Online/Waiting/Introduction.h"
#include "Online/Waiting/InventedOpponent.h"
#include "tests/game/lobby/LobbyTest.h"

using namespace engine;
using namespace std::chrono_literals;
using relay::Table;

namespace {

class Waiting : public LobbyTest {
protected:
    void search() { game.open(PlayerSelectionScene::createScene()); }

    // The room's name is written to the settings before the scene is created.
    void acceptChallenge() {
        settings().setString(keys::kRoomUniqueId, "duel");
        game.open(PlayerSelectionSceneChellenge::createScene());
    }

    /// The search finds `other`, who has said nothing yet.
    void meet() {
        // The peer's room has to stand before the search begins, so that the game joins it as the
        // second player.
        ASSERT_TRUE(other.host(0));
        search();
        // The game's own introduction reaching the peer proves that both are in the room, so a
        // test may send from here on.
        ASSERT_TRUE(game.runUntil([&] { return !other.received(EventCode::kOpponentId).empty(); }, 1));
    }

    // The extra frames let the message arrive and be handled before the test goes on.
    void introduce(bool ready) {
        other.send(EventCode::kOpponentId, Introduction{rival.objectId, ready}.toTable());
        game.step(5);
    }

    /// Nothing is charged before the computer opponent's match, and then one fee.
    void expectComputerOpponentAfter(float seconds) {
        // Stops half a second early and then allows one second, so the match must open within half
        // a second either side of the given time.
        game.run(seconds - 0.5f);
        ASSERT_FALSE(inMatch());
        EXPECT_EQ(coins(), kCoins);
        ASSERT_TRUE(reachesMatch(GameType::Bot, 1));
        EXPECT_TRUE(match().opponentIsBot);
        EXPECT_EQ(record()[keys::kCoins].number(), kCoins - kFee);
        EXPECT_EQ(logic().getState(), State::Disconnected);
    }

    void expectMenuWithin(float seconds) {
        EXPECT_TRUE(reachesMenu(seconds));
        EXPECT_EQ(coins(), kCoins);
        // The menu may show before the connection is down, hence the extra second.
        EXPECT_TRUE(game.runUntil([] { return logic().getState() == State::Disconnected; }, 1));
    }

    // The long name and the 100 xp show up on the screen as "Barthol..." and level 2.
    TestBackend::Account rival =
        backend.createUser({{keys::kNickName, "Bartholomew Smith"}, {keys::kXp, 100}});
    ScriptedPeer& other = network.addPlayer();
};

TEST_F(Waiting, TwoPlayersMeetAndStartFiveSecondsAfterBothAreReady) {
    // A score left over from an earlier match, which the start of the new one must set back to 0.
    match().playerScore = 3;
    meet();
    // Key 1 holds the length of the id and the keys from 2 on its characters: ten characters fill
    // keys 2 to 11.
    const Table id = other.received(EventCode::kOpponentId)[0];
    EXPECT_EQ(id.get<int>(1), 10);
    EXPECT_EQ(id.get<int>(2), me.objectId.front());
    EXPECT_EQ(id.get<int>(11), me.objectId.back());
    ScriptedPeer& third = network.addPlayer();
    EXPECT_FALSE(third.join(other.room().name));
    EXPECT_EQ(third.answer, relay::Error::RoomClosed);

    introduce(false);
    EXPECT_TRUE(game.shows("Barthol...") && game.shows("2"));
    // The game calls itself ready once it knows the opponent, even though the opponent is not.
    EXPECT_TRUE(Introduction::fromTable(other.received(EventCode::kOpponentId).back()).value().ready);
    // Longer than the five-second countdown, which must not begin while one side is not ready.
    game.run(6);
    introduce(true);
    other.send(EventCode::kTossValue, Table().put(1, 0));
    game.run(3);
    introduce(true);  // must not put the start off
    // About 4.5 seconds after the first ready message. Had the second one restarted the countdown,
    // the match would be over three seconds away instead of within the next half second.
    game.run(1.5f);

    ASSERT_FALSE(inMatch());
    EXPECT_EQ(logic().eventQueue.size(), 1u) << "the early toss waits for the board";
    ASSERT_TRUE(reachesMatch(GameType::Online, 0.5f));
    EXPECT_EQ(match().playerScore, 0);
    EXPECT_FALSE(match().opponentIsBot);
}

TEST_F(Waiting, ALoneSearchEndsInTheComputerOpponent) {
    search();
    // The search gives up at about 20 seconds: nothing at 19.5, an invented opponent at 20.5.
    game.run(19.5f);
    EXPECT_FALSE(match().opponentData);
    game.run(1);
    EXPECT_TRUE(game.shows(json::textField(match().opponentData, keys::kNickName)));
    // Nobody may find the game's room once the computer has been chosen.
    EXPECT_FALSE(other.search(0));
    expectComputerOpponentAfter(4.4f);
}

TEST_F(Waiting, AnOpponentWhoLeavesJustBeforeTheMatchIsReplaced) {
    meet();
    introduce(true);
    // Four of the five seconds are gone. The computer's match then takes five of its own, not the
    // one that was left.
    game.run(4);
    other.leave();
    game.step();
    EXPECT_FALSE(game.shows("Barthol..."));
    expectComputerOpponentAfter(5);
}

// A room held by somebody who never answers, and somebody who searches and leaves at once, cost the search a
// few seconds, not the match.
TEST_F(Waiting, AnOpponentWhoSaysNothingOrLeavesAtOnceIsLeftForAnotherSearch) {
    meet();
    // A silent opponent is left after about five seconds: still together at 4.5, apart at 5.5.
    game.run(4.5f);
    EXPECT_THAT(other.comingsAndGoings, testing::ElementsAre("2 joined"));
    game.run(1);
    ASSERT_GE(other.comingsAndGoings.size(), 2u);
    EXPECT_EQ(other.comingsAndGoings[1], "2 left");
    other.leave();
    game.run(1);
    EXPECT_EQ(logic().getState(), State::InRoom) << "in a room of its own";

    // Each newcomer searches, so it can only land in the room that the game now holds open.
    const auto meetNext = [&] {
        ScriptedPeer& next = network.addPlayer();
        EXPECT_TRUE(next.search(0));
        EXPECT_TRUE(game.runUntil([&] { return !next.received(EventCode::kOpponentId).empty(); }, 1));
        return &next;
    };
    meetNext()->leave();
    game.run(1);
    ScriptedPeer& last = *meetNext();
    last.send(EventCode::kOpponentId, Introduction{rival.objectId, true}.toTable());
    // The countdown of five seconds with the newcomer, plus some slack.
    ASSERT_TRUE(reachesMatch(GameType::Online, 7));
    EXPECT_FALSE(match().opponentIsBot);
}

TEST_F(Waiting, AnOpponentWhoNeverGetsReadyIsReplaced) {
    meet();
    introduce(false);
    // An opponent who has introduced itself gets longer than a silent one, who is left after about
    // five seconds.
    expectComputerOpponentAfter(15);
    EXPECT_EQ(other.comingsAndGoings.back(), "2 left");
}

TEST_F(Waiting, AFailedLookupIsNotMadeGoodBySomeoneElsesRecord) {
    meet();
    other.send(EventCode::kOpponentId, Introduction{"nosuchuser", true}.toTable());
    game.step(5);
    // This lookup succeeds while the scene still waits for the record of "nosuchuser". Its answer
    // must not be taken for the opponent's.
    Commons::loadUserFromPraseWithID(rival.objectId);
    expectComputerOpponentAfter(15);
}

TEST_F(Waiting, AnIdThatCannotBeOneIsNeverLookedUp) {
    // No length, lengths of zero and below, a length far beyond the characters sent, a missing
    // second character, a code that would become 'a' if cut to a byte, a length of the wrong type,
    // an id that is too long, and characters that have a meaning in a request path.
    const Table bad[] = {
        Table(),
        Table().put(1, 0),
        Table().put(1, -5),
        Table().put(1, 2'000'000'000),
        Table().put(1, 2).put(2, int{'a'}),
        Table().put(1, 1).put(2, 256 + 'a'),
        Table().put(1, 1.0f).put(2, int{'a'}),
        Introduction{std::string(65, 'a')}.toTable(),
        Introduction{"../login?a=b"}.toTable(),
    };
    for (const Table& table : bad) {
        // The difference of the addresses is the index of the failing entry.
        EXPECT_FALSE(Introduction::fromTable(table)) << &table - bad;
    }
    meet();
    other.send(EventCode::kOpponentId, std::end(bad)[-1]);
    expectComputerOpponentAfter(5);
    EXPECT_FALSE(game.logged("opp id is"));
}

TEST_F(Waiting, AFallbackDuringAJoinLeavesNobodyWaitingForUs) {
    ASSERT_TRUE(other.host(0));
    search();
    // The search gets going only in its last second, and the join's answer is slow to come.
    Node* scene = game.find<PlayerSelectionScene>();
    scene->unscheduleUpdate();
    game.run(19.5f);
    scene->scheduleUpdate();
    ASSERT_TRUE(game.runUntil([] { return logic().getState() == State::Joining; }, 0.3f));
    // The delay is set only once the join is under way, so that its answer comes after the
    // fallback at 20 seconds.
    network.cable().setDelay(400ms);
    ASSERT_TRUE(game.runUntil([] { return match().opponentIsBot; }, 0.6f));
    ASSERT_FALSE(game.logged("random room joined successfully"));

    expectComputerOpponentAfter(5);
    // The relay had let the game in, so the host sees it arrive and go again.
    EXPECT_THAT(other.comingsAndGoings, testing::ElementsAre("2 joined", "2 away"));
}

TEST_F(Waiting, ALostRelayEndsTheSearchButNotAMatchAgainstTheComputer) {
    search();
    game.run(1);
    network.cable().cut();
    expectMenuWithin(6);

    network.cable().mend();
    search();
    // Cut two seconds before the fallback at 20, the connection is not yet given up when the
    // computer steps in. Two seconds and the countdown of five make the seven below.
    game.run(18);
    network.cable().cut();
    expectComputerOpponentAfter(7);
}

TEST_F(Waiting, AChallengeStartsFromACleanSlateEvenInsideTheLastMatchsRoom) {
    ScriptedPeer* previous = network.seatWithGame(1);
    ASSERT_TRUE(previous);
    // Both messages belong to the last match. If they were still queued, the new scene would take
    // them for the challenger's.
    previous->send(EventCode::kOpponentId, Introduction{"stale", true}.toTable());
    previous->send(EventCode::kPlayerQuit);
    game.step(3);

    ASSERT_TRUE(other.join("duel"));
    acceptChallenge();
    game.run(1);
    EXPECT_EQ(previous->comingsAndGoings.back(), "1 left");
    introduce(true);
    // The old messages are gone and the new introduction has been used up.
    EXPECT_TRUE(logic().eventQueue.empty());
    ASSERT_TRUE(reachesMatch(GameType::Online, 5.5f));
    EXPECT_EQ(json::textField(match().opponentData, keys::kObjectId), rival.objectId);
}

TEST_F(Waiting, AChallengeThatComesToNothingEndsInTheMenu) {
    // Accepting a first challenge: a room that the relay names, for the challenger to join.
    settings().setString(keys::kRoomUniqueId, "");
    game.open(PlayerSelectionSceneChellenge::createScene());
    // The wait for a challenger ends at about 30 seconds.
    EXPECT_FALSE(reachesMenu(29.5f));
    expectMenuWithin(1);

    // Accepting a reply, whose sender no longer waits in the room that it names.
    acceptChallenge();
    expectMenuWithin(1);

    ASSERT_TRUE(other.join("duel"));
    acceptChallenge();
    ASSERT_TRUE(game.runUntil([&] { return other.room().playerCount() == 2; }, 1));
    introduce(true);
    // A challenger who leaves is not replaced by the computer, unlike an opponent from a search.
    other.leave();
    expectMenuWithin(1);

    // The room is taken, so it is never joined.
    ASSERT_TRUE(other.join("duel") && network.addPlayer().join("duel"));
    acceptChallenge();
    expectMenuWithin(1);
}

using InventedOpponent = GameTest;

TEST_F(InventedOpponent, IsPlausibleAtEveryLevel) {
    // The sets fit a spread of two levels around the player's own, cut off at 1 and 138: 100 xp is
    // level 2, so 0 to 4 becomes 1 to 4.
    const std::pair<int, std::set<int>> cases[] = {
        {0, {1, 2, 3}}, {100, {1, 2, 3, 4}}, {INT_MAX, {136, 137, 138}}};
    for (const auto& [xp, expectedLevels] : cases) {
        std::set<int> levels;
        // Enough rounds for every level in the spread to turn up, since the sets must match
        // exactly.
        for (int round = 0; round < 200; ++round) {
            const Dictionary* user = inventOpponent(xp);
            levels.insert(json::intField(user, keys::kBotLevel));
            EXPECT_LT(json::intField(user, keys::kWins), json::intField(user, keys::kGames));
        }
        EXPECT_EQ(levels, expectedLevels);
    }
}

}  // namespace
