/*
 * Drives the network logic against a test relay and watches it from three sides: its state, the
 * callbacks it makes and what scripted peers receive. The fixture is itself the delegate and turns
 * each callback into a word in `heard`, so a test can compare their order. Time passes only as the
 * game is stepped, which is why the tests wait for a state before they go on.
 */
#include "NetworkLogic/NetworkLogic.h"

#include "App/ActivityIndicatorLayer.h"
#include "tests/driver/GameTest.h"
#include "tests/driver/TestRelay.h"

using testing::ElementsAre;

namespace {

class NetworkLogicTest : public GameTest, public NetworkLogicDelegate {
protected:
    NetworkLogicTest() {
        game.open(engine::make<engine::Scene>());
        // Without this the singleton would not report to this fixture and `heard` would stay
        // empty.
        logic.delegate = this;
    }

    void onSuccessfullyConnetionWithServer() override { heard.emplace_back("connected"); }
    void onErrorInRoomJoining(int) override { heard.emplace_back("refused"); }
    void onSuccessfullyRoomJoining() override { heard.emplace_back("joined"); }
    void onSuccessfullyLeftRoom() override { heard.emplace_back("left"); }
    void onDisconnectionFromServer() override { heard.emplace_back("disconnected"); }
    void otherPlayerLeftRoom() override { heard.emplace_back("other left"); }
    void onConnectionErrorFromServer(int) override { heard.emplace_back("error"); }

    bool reaches(State state) {
        return game.runUntil([&] { return logic.getState() == state; }, 6);
    }
    static bool busy() { return ActivityIndicatorLayer::getInstance()->isShown(); }

    TestRelay network{game};
    NetworkLogic& logic = *NetworkLogic::getInstance();
    std::vector<std::string> heard;
};

TEST_F(NetworkLogicTest, PrefersTheAsianRegion) {
    // The asian entry is the one that leads to `network`, so the single connection counted there
    // shows which region was taken.
    TestRelay front(game, {.regions = {{"eu", ""}, {"asia", network.cable().address()}}});
    logic.connect(false);
    ASSERT_TRUE(reaches(State::Connected));
    EXPECT_EQ(network.server().connectionCount(), 1u);
}

TEST_F(NetworkLogicTest, FindsOnlyItsOwnTableAndLevelBandAndOtherwiseHosts) {
    // Neither waiting room fits: the first has the right table but the wrong level band, the
    // second another table. The search therefore ends as host, with player number 1.
    ASSERT_TRUE(network.addPlayer().host(2, 4));
    ASSERT_TRUE(network.addPlayer().host(3, 1));
    // Hangs up first, so that a second search starts from a fresh connection and not from the room
    // still held.
    const auto search = [&] {
        logic.hangUp();
        EXPECT_TRUE(reaches(State::Disconnected));
        logic.connect(false);
        EXPECT_TRUE(reaches(State::Connected));
        logic.opJoinRandomRoom(logic.matchRoomId = 2);
        EXPECT_TRUE(reaches(State::InRoom));
        return logic.playerNr;
    };
    EXPECT_EQ(search(), 1);

    ScriptedPeer& guest = network.addPlayer();
    ASSERT_TRUE(guest.join(std::to_string(DriverOptions().startTime)));
    EXPECT_EQ(guest.playerNr, 2) << "the room is named by the time";

    // Now the table and the band both fit, so the same search ends in this room as player 2.
    ASSERT_TRUE(network.addPlayer().host(2, 3));
    EXPECT_EQ(search(), 2);
}

TEST_F(NetworkLogicTest, QueuesOnlyKnownCodesAndLetsAScreenPickItsOwn) {
    ScriptedPeer* other = network.seatWithGame(1);
    ASSERT_TRUE(other);
    for (const int code : {0, 19, 20, 16, 1}) {
        // The raw call takes a bare number, so codes that the game does not know can be sent as
        // well.
        other->opRaiseEvent(code, relay::Table().put(kEventCodeKey, std::uint8_t{9}));
    }
    game.step(3);

    ASSERT_EQ(logic.eventQueue.size(), 3u);
    // Taking one event by its code leaves the other two queued, and they come out afterwards in
    // their order.
    EXPECT_TRUE(logic.takeEvent([](EventCode code) { return code == EventCode::kPlayAgain; }));
    EXPECT_EQ(logic.takeEvent().value().code, EventCode::kPlayerRejoined);
    EXPECT_EQ(logic.takeEvent().value().code, EventCode::kStrikerGrabbed);
}

TEST_F(NetworkLogicTest, AQuitSentJustBeforeLeavingArrives) {
    ScriptedPeer* other = network.seatWithGame(2);
    ASSERT_TRUE(other);
    // No frame passes between sending and leaving, so the event must not be lost when the room is
    // given up.
    logic.sendEvent(EventCode::kPlayerQuit);
    logic.leaveRoom();
    EXPECT_TRUE(busy());
    ASSERT_TRUE(reaches(State::Disconnected));

    EXPECT_FALSE(busy());
    // Leaving a room also ends the connection, so two callbacks follow one call.
    EXPECT_THAT(heard, ElementsAre("connected", "left", "disconnected"));
    EXPECT_EQ(other->received(EventCode::kPlayerQuit).size(), 1u);
    EXPECT_EQ(other->comingsAndGoings.back(), "2 left");
}

TEST_F(NetworkLogicTest, RejoinsItsSeatAndLearnsWhatBecameOfTheOpponent) {
    ScriptedPeer* other = network.seatWithGame(2);
    ASSERT_TRUE(other);
    const auto comeBack = [&] {
        network.cable().mend();
        logic.connect(false);
        EXPECT_TRUE(reaches(State::Connected));
        logic.rejoinRoom();
        game.step(3);
    };
    // A lost line makes the opponent away, not gone, and is what puts "other left" into `heard`.
    // The later departure happens while we are offline and is learnt from opponentPresence(), with
    // no second callback.
    other->cable.cut();
    game.run(6);
    EXPECT_EQ(logic.opponentPresence(), NetworkLogic::Presence::Away);
    // The comma runs mend() before rejoin() and asserts the latter; the inner parentheses keep it
    // a single macro argument.
    ASSERT_TRUE((other->cable.mend(), other->rejoin()));

    network.cable().cut();
    ASSERT_TRUE(reaches(State::Disconnected));
    ASSERT_TRUE(other->leave());
    comeBack();
    EXPECT_EQ(logic.getState(), State::InRoom);
    EXPECT_EQ(logic.playerNr, 2);
    EXPECT_EQ(logic.opponentPresence(), NetworkLogic::Presence::Gone);

    network.cable().cut();
    // After 17 seconds away the seat is no longer held, so the rejoin is refused, and the busy
    // sign must not stay behind.
    game.run(17);
    comeBack();
    EXPECT_FALSE(busy());
    EXPECT_THAT(heard, ElementsAre("connected", "other left", "error", "connected", "joined", "error",
                                   "connected", "refused"));
}

}  // namespace
