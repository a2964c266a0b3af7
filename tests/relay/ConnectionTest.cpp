#include "tests/relay/RelayFixture.h"

using namespace relay;
using testing::ElementsAre;

using Connection = RelayFixture;

TEST_F(Connection, FailsWithAReasonAndCanBeTriedAgain) {
    Player& stranger = addPlayer("another app");
    EXPECT_EQ(await(stranger, stranger.connect()), Error::WrongApplication);

    Player& misconfigured = players.emplace_back(service.addCable(), ClientConfig{"127.0.0.1:port"});
    EXPECT_EQ(await(misconfigured, misconfigured.connect()), Error::Unreachable);

    Player& player = addPlayer();
    player.cable.cut();
    EXPECT_EQ(await(player, player.connect()), Error::Unreachable);
    player.cable.mend();
    EXPECT_EQ(await(player, player.connect()), Error::None);
}

// On a lossy line the server can give a handshake up while the client still waits for it.
TEST_F(Connection, AHandshakeThatTheLineHeldUpIsTriedOnceMore) {
    Player& player = addPlayer();
    player.cable.setLoss(1, 0);
    EXPECT_TRUE(player.connect());
    run(kSilenceLimit + 500ms);
    EXPECT_FALSE(player.answer);
    player.cable.setLoss(0, 0);
    EXPECT_TRUE(runUntil([&] { return player.answer.has_value(); }, kSilenceLimit));
    EXPECT_EQ(player.answer, Error::None);
}

TEST_F(Connection, FindsTheServerByName) {
    const std::string server = "localhost:" + std::to_string(service.server().port());
    RecordingClient client({.server = server, .appId = kAppId});
    client.connect();
    while (!client.answer) {
        client.service();
        service.server().service(1ms);
    }
    EXPECT_EQ(client.answer, Error::None);
}

TEST_F(Connection, MovesToTheChosenRegion) {
    LoopbackRelay& front =
        otherServices.emplace_back(clock, ServerConfig{.regions = {{"eu", ""}, {"asia", service.address()}}});
    Player& player =
        players.emplace_back(front.addCable(), ClientConfig{front.address(), kAppId, "1", "", clock});
    player.preferredRegion = "asia";

    EXPECT_EQ(await(player, player.connect()), Error::None);
    EXPECT_THAT(player.offeredRegions, ElementsAre("eu", "asia"));
    EXPECT_EQ(service.server().connectionCount(), 1u);
    EXPECT_EQ(front.server().connectionCount(), 0u);
}

TEST_F(Connection, DisconnectingIsConfirmedAtEveryStage) {
    Player& player = addPlayer();
    for (int frames = 0; frames < 8; ++frames) {
        for (const bool cut : {false, true}) {
            player.cable.mend();
            ASSERT_TRUE(player.connect());
            run(frames * kFrame);
            if (cut) player.cable.cut();
            player.connected = true;
            player.disconnect();
            ASSERT_TRUE(runUntil([&] { return !player.connected; }, kSilenceLimit + 500ms)) << frames;
            EXPECT_FALSE(player.connectionError);
        }
    }
    run(kSilenceLimit + 500ms);
    EXPECT_EQ(service.server().connectionCount(), 0u);
}

TEST_F(Connection, EventsKeepTheirTypesAndReachOnlyTheOtherPlayer) {
    auto [creator, joiner] = addMatch();
    Player& bystander = addConnectedPlayer();
    await(bystander, bystander.opCreateRoom("elsewhere", listedRoom()));
    const Table content = Table().put(-1, 0.1F).put(2, 0.1).put(3, -7).put(4, true).put(5, std::uint8_t{200});

    joiner.opRaiseEvent(11, content);
    run(100ms);

    ASSERT_EQ(creator.events.size(), 1u);
    EXPECT_EQ(creator.events[0].playerNr, 2);
    EXPECT_THAT(creator.received(11), ElementsAre(content));
    EXPECT_EQ(creator.events[0].content.get<double>(-1), std::nullopt);
    EXPECT_TRUE(joiner.events.empty());
    EXPECT_TRUE(bystander.events.empty());
}

TEST_F(Connection, EventsArriveOnceAndInOrderOverABadLineEvenJustBeforeDisconnecting) {
    constexpr int kCount = 300;
    auto [creator, joiner] = addMatch();
    for (Player& player : players) {
        player.cable.setLoss(0.1, 0.1);
        player.cable.setDelay(40ms);
    }
    for (int i = 0; i < kCount; ++i) {
        step();
        creator.opRaiseEvent(2, Table().put(1, i));
    }
    creator.opLeaveRoom();
    creator.disconnect();
    ASSERT_TRUE(runUntil([&news = joiner.comingsAndGoings] { return !news.empty(); }, 10s));

    EXPECT_THAT(joiner.comingsAndGoings, ElementsAre("1 left"));
    ASSERT_EQ(joiner.events.size(), std::size_t{kCount});
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(joiner.events[i].content.get<int>(1), i);
    }
}

// A phone on a poor mobile line: each way loses 15 % of the datagrams, and takes 150 ms give or take 100, so
// that datagrams overtake each other, and some arrive twice. The players take turns as in a match: a burst of
// drags, then a stroke that the other answers.
TEST_F(Connection, HoldsOnALossyLineWhoseRoundTripVaries) {
    auto [creator, joiner] = addMatch();
    for (Player& player : players) {
        player.cable.setLoss(0.15, 0.15);
        player.cable.setDelay(150ms);
        player.cable.setJitter(100ms);
        player.cable.setDuplicates(0.02);
    }
    Milliseconds longestWait{0};
    int turn = 0;
    for (const Milliseconds end = now + 10min; now < end; ++turn) {
        Player& mover = turn % 2 == 0 ? creator : joiner;
        Player& other = turn % 2 == 0 ? joiner : creator;
        for (int drag = 0; drag < 20; ++drag) {
            mover.opRaiseEvent(2, Table().put(1, drag));
            step();
        }
        const std::size_t before = other.received(11).size();
        const Milliseconds sentAt = now;
        mover.opRaiseEvent(11, Table().put(1, turn));
        ASSERT_TRUE(runUntil([&] { return other.received(11).size() > before; }, 30s)) << turn;
        longestWait = std::max(longestWait, now - sentAt);
        ASSERT_FALSE(creator.connectionError || joiner.connectionError) << "turn " << turn;
    }
    EXPECT_TRUE(creator.connected && joiner.connected);
    EXPECT_THAT(creator.comingsAndGoings, ElementsAre("2 joined"));
    // A stroke lost four times over still arrives within a few seconds.
    EXPECT_LT(longestWait, 6s) << "after " << turn << " turns";
    RecordProperty("longestWaitMs", static_cast<int>(longestWait.count()));
}

// ENet doubles its wait before each resend of a handshake, so a few losses in a row used to leave a player
// on a lossy line without a connection for the five seconds that a handshake may take.
TEST_F(Connection, ConnectsOverALossyLine) {
    Player& player = addPlayer();
    player.cable.setLoss(0.2, 0.2);
    player.cable.setDelay(150ms);
    player.cable.setJitter(100ms);
    for (int attempt = 0; attempt < 40; ++attempt) {
        ASSERT_EQ(await(player, player.connect()), Error::None) << "attempt " << attempt;
        player.disconnect();
        ASSERT_TRUE(runUntil([&] { return !player.connected; }, 2 * kSilenceLimit));
    }
}

// On a slow line the connection and the greeting each take a round trip and a half. The server gives a
// greeting its time from the moment that the connection stands, and so must the client, or a line with a
// round trip of three seconds could never carry a match.
TEST_F(Connection, ConnectsOverALineWithALongRoundTrip) {
    Player& player = addPlayer();
    player.cable.setDelay(1500ms);
    ASSERT_TRUE(player.connect());
    ASSERT_TRUE(runUntil([&] { return player.answer.has_value(); }, 2 * kSilenceLimit));
    EXPECT_EQ(player.answer, Error::None);
}

TEST_F(Connection, SurvivesIdlingAndAShortBreak) {
    auto [creator, joiner] = addMatch();
    run(60s);
    joiner.cable.cut();
    creator.opRaiseEvent(1, {});
    run(1500ms);
    joiner.cable.mend();
    run(kSilenceLimit);

    EXPECT_TRUE(joiner.connected);
    EXPECT_EQ(joiner.events.size(), 1u);
    EXPECT_THAT(creator.comingsAndGoings, ElementsAre("2 joined"));
}

TEST_F(Connection, BothPlayersNoticeABreakInEitherDirection) {
    auto [creator, joiner] = addMatch();
    for (const auto& [up, down] : {std::pair(1.0, 1.0), {1.0, 0.0}, {0.0, 1.0}}) {
        joiner.cable.setLoss(up, down);
        run(kSilenceLimit + 500ms);
        EXPECT_EQ(joiner.connectionError, Error::TimedOut);
        EXPECT_EQ(creator.comingsAndGoings.back(), "2 away");
        EXPECT_EQ(creator.room().playerCount(), 1);

        joiner.cable.mend();
        await(joiner, joiner.connect());
        ASSERT_EQ(await(joiner, joiner.opRejoinRoom("match", 2)), Error::None);
    }
}

TEST_F(Connection, AStoppingServerSaysSo) {
    Player& player = addConnectedPlayer();
    service.stop();
    run(100ms);
    EXPECT_EQ(player.connectionError, Error::ClosedByPeer);
}

TEST_F(Connection, TheClientRefusesWhatWouldCostItTheConnection) {
    Player& player = addConnectedPlayer();
    EXPECT_FALSE(player.opRaiseEvent(1, {}));
    EXPECT_FALSE(player.opLeaveRoom());
    EXPECT_FALSE(player.opJoinRoom("line\nbreak"));
    EXPECT_FALSE(player.opJoinRoom(std::string(256, 'x')));
    EXPECT_TRUE(player.opCreateRoom("room", {}));
    EXPECT_FALSE(player.opCreateRoom("second", {}));
    run(100ms);
    EXPECT_TRUE(player.opLeaveRoom());
    EXPECT_FALSE(player.opRaiseEvent(1, {}));
    run(100ms);
    EXPECT_TRUE(player.connected);
}

// Events would wait behind a burst of them.
TEST_F(Connection, KeepAlivesLeaveEvenlyOverTime) {
    constexpr int kPlayers = 40;
    for (int i = 0; i < kPlayers; ++i) {
        Player& player = addPlayerFrom("127.0.4." + std::to_string(1 + i));
        ASSERT_EQ(await(player, player.connect()), Error::None);
    }
    run(1s);
    const auto sentSoFar = [&] {
        int sent = 0;
        for (const Player& player : players) {
            sent += player.cable.fromServer;
        }
        return sent;
    };
    constexpr auto kWatched = 30s;
    const int before = sentSoFar();
    int most = 0;
    for (const Milliseconds end = now + kWatched; now < end;) {
        const int sent = sentSoFar();
        step();
        most = std::max(most, sentSoFar() - sent);
    }
    // Each connection is pinged twice a second, and answers the pings of its device.
    EXPECT_GE(sentSoFar() - before, kPlayers * 2 * kWatched.count() / 1000);
    EXPECT_LE(most, kPlayers / 8);
}

// A wave of handshakes from many addresses at once finds a slot for each, without waiting for a resend.
TEST_F(Connection, AWaveOfHandshakesIsTakenInAtOnce) {
    constexpr int kConnections = 200;
    constexpr int kPerAddress = 20;
    std::vector<std::unique_ptr<Transport>> devices;
    for (int i = 0; i < kConnections; ++i) {
        const std::string from = "127.0.3." + std::to_string(1 + i / kPerAddress);
        devices.push_back(
            Transport::connect(*resolve("127.0.0.1", service.server().port()), clock, resolve(from, 0)));
    }
    int opened = 0;
    for (int frame = 0; frame < 20; ++frame) {
        step();
        for (const auto& device : devices) {
            for (const Transport::Event& event : device->service()) {
                opened += event.kind == Transport::Event::Kind::Opened ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(opened, kConnections);
}
