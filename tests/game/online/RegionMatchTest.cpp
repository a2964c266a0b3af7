#include "App/Config.h"
#include "Online/Board/KeptEvidence.h"
#include "engine/scene/Director.h"
#include "tests/game/online/OnlineBoardTest.h"
#include "tests/rig/RedisStore.h"

using enum EventCode;

namespace {

constexpr const char* kCalledOff = "The match was called off. Your entry fee of 50 coins is back.";

// Two relay processes of one region, and the game told of both.
class RegionMatchTest : public OnlineBoardTest {
protected:
    RegionMatchTest() { config().relayAddress = held.cable().address() + "," + spare.cable().address(); }

    void startOnHeld() {
        peer = held.seatWithGame(2);
        ASSERT_NE(peer, nullptr);
        match().entryFee = kFee;
        match().opponentData = json::object({{keys::kNickName, "Rival"}});
        openBoard();
        send(kTossValue, 0, value(1));
        ASSERT_EQ(board().phase(), Phase::Aiming);
    }

    /// In the game's time, from now, until the text shows.
    std::optional<double> learns(std::string_view text, float within) {
        const double since = engine::director().time();
        if (!game.runUntil([&] { return game.shows(text); }, within)) return std::nullopt;
        return engine::director().time() - since;
    }

    RedisStore store;
    TestRelay held{game, {.regionLobby = store.address()}};
    TestRelay spare{game, {.regionLobby = store.address()}};
};

}  // namespace

// The process that holds the match is killed and does not come back: the game finds the other process, which
// holds the room's record, and both fees come back instead of being spent with no word.
TEST_F(RegionMatchTest, AMatchWhoseProcessIsGoneIsSettledThroughAnother) {
    startOnHeld();
    held.stopServer();
    const double since = engine::director().time();
    ASSERT_TRUE(reachesMenu(60));
    closeStillOpenNotice();
    const std::optional<double> waited = learns(kCalledOff, 90);
    ASSERT_TRUE(waited);
    EXPECT_LT(engine::director().time() - since, 60);
    game.run(3);
    EXPECT_EQ(coins(), kCoins);

    // The opponent, who reaches the other process too, reads the same record.
    peer->setServer(spare.cable().address());
    EXPECT_EQ(peer->lookUp(), relay::Error::RoomEnded);
    EXPECT_EQ(keptevidence::judge(peer->lookedUp, "", 1, 0, relay::Error::RoomEnded).verdict,
              keptevidence::Verdict::CalledOff);
}

// What the room kept is in the region's store from the moment it was sent, so a quit that only the process
// saw before it died still decides the match.
TEST_F(RegionMatchTest, AQuitThatOnlyTheDeadProcessSawIsAWinLearnedThroughAnother) {
    startOnHeld();
    held.cable().cut();
    ASSERT_TRUE(reachesState(State::Disconnected, 7));
    opponentQuits();
    game.step(2);
    held.stopServer();
    const double since = engine::director().time();
    ASSERT_TRUE(reachesMenu(60));
    closeStillOpenNotice();
    ASSERT_TRUE(learns("The match was decided while you were away. You win 100 coins.", 90));
    EXPECT_LT(engine::director().time() - since, 60);
    game.run(3);
    EXPECT_EQ(coins(), kCoins + kFee);
}
