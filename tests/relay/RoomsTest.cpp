#include <set>

#include "relay/server/EndedRooms.h"
#include "relay/server/RoomCache.h"
#include "tests/relay/RelayFixture.h"

using namespace relay;
using testing::ElementsAre;

using Lobby = RelayFixture;
using Rejoining = RelayFixture;

TEST(LobbyFilterTest, ComparesProperties) {
    const RoomProperties room{{"C0", 3}, {"C1", -2}};
    const std::pair<const char*, bool> cases[] = {
        {"", true},         {"C0 > -2 AND C0 < 4 AND C1 = -2", true},
        {"C0 > 3", false},  {"C0 < 3", false},
        {"C0>=3", true},    {" C0 <= 3 ", true},
        {"C0 != 3", false}, {"C0 <> 4", true},
        {"C2 != 1", false}, {"C0 = 3 AND C1 = 2", false},
    };
    for (const auto& [text, admitted] : cases) {
        EXPECT_EQ(LobbyFilter::parse(text).value().admits(room), admitted) << text;
    }
}

TEST(LobbyFilterTest, RefusesAnythingElse) {
    for (const char* text :
         {"C0", "C0 >", "> 1", "C0 == 1", "C0 = 1 AND", "AND C0 = 1", "C0 = 1 OR C0 = 2",
          "C0 = 1; DROP TABLE rooms", "C0 = C1", "C0 = 1.5", "C0 = 99999999999", "(C0 = 1)"}) {
        EXPECT_FALSE(LobbyFilter::parse(text)) << text;
    }
}

TEST_F(Lobby, MatchesTheOldestRoomThatFits) {
    RoomOptions hidden = listedRoom();
    hidden.visible = false;
    RoomOptions otherLobby = listedRoom();
    otherLobby.lobbyName = "other";
    const std::pair<const char*, RoomOptions> rooms[] = {
        {"hidden", hidden},       {"other lobby", otherLobby}, {"too low", listedRoom(2)},
        {"closed", listedRoom()}, {"older", listedRoom()},     {"newer", listedRoom()}};
    for (const auto& [name, options] : rooms) {
        Player& creator = addConnectedPlayer();
        await(creator, creator.opCreateRoom(name, options));
        if (creator.room().name == "closed") creator.opCloseRoom();
    }

    Player& otherVersion = addPlayer(kAppId, "2");
    await(otherVersion, otherVersion.connect());
    EXPECT_EQ(await(otherVersion, otherVersion.opJoinRandomRoom(search())), Error::NoMatchFound);
    EXPECT_EQ(await(otherVersion, otherVersion.opJoinRoom("older")), Error::RoomNotFound);

    Player& late = addConnectedPlayer();
    EXPECT_EQ(await(late, late.opJoinRandomRoom(search("secret = 1"))), Error::NoMatchFound);
    EXPECT_EQ(await(late, late.opJoinRandomRoom(search("1 OR 1"))), Error::InvalidFilter);
    for (const char* expected : {"older", "newer"}) {
        Player& player = addConnectedPlayer();
        EXPECT_EQ(await(player, player.opJoinRandomRoom(search("level > 2"))), Error::None);
        EXPECT_EQ(player.room().name, expected);
        EXPECT_EQ(player.playerNr, 2);
        EXPECT_EQ(player.room().playerCount(), 2);
    }
    EXPECT_EQ(await(late, late.opJoinRandomRoom(search("level > 2"))), Error::NoMatchFound);
    EXPECT_EQ(await(late, late.opJoinRoom("older")), Error::RoomFull);
    EXPECT_EQ(await(late, late.opJoinRoom("closed")), Error::RoomClosed);
}

TEST_F(Lobby, PlayersWhoSearchAtTheSameInstantMeet) {
    Player& first = addConnectedPlayer();
    Player& second = addConnectedPlayer();
    first.opJoinRandomRoom(search());
    ASSERT_EQ(await(second, second.opJoinRandomRoom(search())), Error::NoMatchFound);
    ASSERT_EQ(first.answer, Error::NoMatchFound);

    first.opCreateRoom("1700000000", listedRoom());
    EXPECT_EQ(await(second, second.opCreateRoom("1700000000", listedRoom())), Error::SearchAgain);
    EXPECT_EQ(second.roomListUpdates, 1);
    EXPECT_EQ(await(second, second.opJoinRandomRoom(search())), Error::None);
    EXPECT_THAT(first.comingsAndGoings, ElementsAre("2 joined"));
}

TEST_F(Lobby, RoomsCreatedUnderOneNameStayApart) {
    Player& first = addConnectedPlayer();
    Player& second = addConnectedPlayer();
    await(first, first.opCreateRoom("1700000000", listedRoom(1)));
    EXPECT_EQ(await(second, second.opCreateRoom("1700000000", listedRoom(90))), Error::None);
    EXPECT_EQ(second.playerNr, 1);
    EXPECT_EQ(first.room().name, "1700000000");

    const std::string name = second.room().name;
    dropAndReconnect(second);
    EXPECT_EQ(await(second, second.opRejoinRoom(name, 1)), Error::None);
    EXPECT_TRUE(first.comingsAndGoings.empty());

    // Unnamed rooms get names that nobody can guess.
    std::set<std::string> unnamed;
    for (int i = 0; i < 2; ++i) {
        Player& creator = addConnectedPlayer();
        EXPECT_EQ(await(creator, creator.opCreateRoom("", {.visible = false})), Error::None);
        EXPECT_THAT(creator.room().name, testing::MatchesRegex("[0-9a-f]{32}"));
        unnamed.insert(creator.room().name);
    }
    EXPECT_EQ(unnamed.size(), 2u);
}

TEST_F(Lobby, ARoomWhoseCreatorHasGoneIsNeverMatched) {
    auto [deserter, stranded] = addMatch();
    await(deserter, deserter.opLeaveRoom());
    Player& leaver = addConnectedPlayer();
    await(leaver, leaver.opCreateRoom("left", listedRoom()));
    await(leaver, leaver.opLeaveRoom());
    Player& dropper = addConnectedPlayer();
    await(dropper, dropper.opCreateRoom("dropped", listedRoom()));
    dropAndReconnect(dropper);

    ASSERT_EQ(service.server().roomCount(), 3u);
    EXPECT_EQ(await(leaver, leaver.opJoinRandomRoom(search())), Error::NoMatchFound);
}

TEST_F(Lobby, JoiningByNameCreatesTheRoomAndReusesFreeNumbers) {
    Player& first = addConnectedPlayer();
    Player& second = addConnectedPlayer();
    await(first, first.opJoinRoom("duel", RoomOptions{}));
    await(second, second.opJoinRoom("duel", RoomOptions{}));
    await(first, first.opLeaveRoom());
    EXPECT_EQ(await(first, first.opJoinRoom("duel")), Error::None);
    EXPECT_EQ(first.playerNr, 1);
    EXPECT_EQ(second.playerNr, 2);
}

TEST_F(Rejoining, OnlyTheHolderGetsTheSeatBackEvenInAClosedRoom) {
    auto [creator, joiner] = addMatch();
    joiner.opCloseRoom();
    step();
    dropAndReconnect(joiner);
    creator.opRaiseEvent(9, {});

    Player& thief = addConnectedPlayer();
    EXPECT_EQ(await(thief, thief.opRejoinRoom("match", 2)), Error::NotYourSeat);
    EXPECT_EQ(await(joiner, joiner.opRejoinRoom("match", 1)), Error::NotYourSeat);
    EXPECT_EQ(await(joiner, joiner.opRejoinRoom("match", 2)), Error::None);
    creator.opRaiseEvent(11, {});
    run(100ms);

    EXPECT_THAT(creator.comingsAndGoings, ElementsAre("2 joined", "2 away", "2 joined"));
    ASSERT_EQ(joiner.events.size(), 1u) << "nothing is kept for a player who is away";
    EXPECT_EQ(joiner.events[0].code, 11);
}

TEST_F(Rejoining, WorksWhileTheServerStillBelievesInTheOldConnection) {
    auto [creator, joiner] = addMatch();
    // Only the joiner's clock runs on, so only it gives the connection up.
    joiner.cable.cut();
    now += kSilenceLimit;
    joiner.service();
    now -= kSilenceLimit;
    ASSERT_FALSE(joiner.connected);
    step();
    joiner.cable.mend();
    await(joiner, joiner.connect());
    ASSERT_EQ(service.server().connectionCount(), 3u);

    EXPECT_EQ(await(joiner, joiner.opRejoinRoom("match", 2)), Error::None);
    EXPECT_EQ(service.server().connectionCount(), 2u);
    run(2 * kSilenceLimit);
    EXPECT_THAT(creator.comingsAndGoings, ElementsAre("2 joined", "2 away", "2 joined"));
    EXPECT_EQ(joiner.room().playerCount(), 2);
}

// Anybody on the line reads whatever crosses it. The secret of a seat never does, and an eavesdropper who
// sends a rejoin that it saw again, from a connection of its own, takes no seat.
TEST_F(Rejoining, NothingSeenOnTheLineTakesTheSeat) {
    auto [creator, joiner] = addMatch();
    dropAndReconnect(creator);
    ASSERT_EQ(await(creator, creator.opRejoinRoom("match", 1)), Error::None);

    const SeatKey secret = creator.lastSeatKey();
    std::vector<Bytes> rejoins;
    for (const Bytes& datagram : creator.cable.overheard()) {
        EXPECT_EQ(std::search(datagram.begin(), datagram.end(), secret.begin(), secret.end()),
                  datagram.end());
        for (auto start = datagram.begin(); start != datagram.end(); ++start) {
            const Bytes tail(start, datagram.end());
            const std::optional<ClientMessage> request = decodeClientMessage(tail);
            if (request && std::holds_alternative<RejoinRoom>(*request)) rejoins.push_back(tail);
        }
    }
    ASSERT_EQ(rejoins.size(), 1u);
    Intruder& eavesdropper = addIntruder(kOtherAddress);
    eavesdropper.send(hello());
    eavesdropper.ask(rejoins.front());
    run(100ms);
    EXPECT_FALSE(eavesdropper.seated);
    EXPECT_TRUE(creator.connected);
    EXPECT_EQ(joiner.room().playerCount(), 2);
}

TEST_F(Rejoining, EndsWithThePlayerTtl) {
    auto [creator, joiner] = addMatch();
    await(joiner, joiner.opLeaveRoom(true));
    run(59s);
    EXPECT_EQ(creator.comingsAndGoings.back(), "2 away");
    run(2s);
    EXPECT_EQ(creator.comingsAndGoings.back(), "2 left");
    EXPECT_EQ(await(joiner, joiner.opRejoinRoom("match", 2)), Error::NotYourSeat);
}

TEST_F(Rejoining, EndsWithTheEmptyRoomTtl) {
    auto [creator, joiner] = addMatch();
    await(creator, creator.opLeaveRoom(true));
    await(joiner, joiner.opLeaveRoom(true));
    run(9s);
    EXPECT_EQ(await(joiner, joiner.opRejoinRoom("match", 2)), Error::None);
    EXPECT_EQ(joiner.room().occupants.size(), 2u);
    EXPECT_EQ(joiner.room().playerCount(), 1);

    await(joiner, joiner.opLeaveRoom(true));
    run(11s);
    EXPECT_EQ(service.server().roomCount(), 0u);
    EXPECT_EQ(await(joiner, joiner.opRejoinRoom("match", 2)), Error::RoomEnded);
}

TEST_F(Rejoining, ARejoinerGetsWhatTheOthersKeptInOrderBeforeAnythingNew) {
    auto [creator, joiner] = addMatch();
    creator.opRaiseEvent(9, Table().put(1, 0), true);
    run(100ms);
    joiner.cable.cut();
    run(kSilenceLimit + 500ms);
    creator.opRaiseEvent(2, Table().put(1, 1));
    creator.opRaiseEvent(11, Table().put(1, 2), true);
    creator.opRaiseEvent(10, Table().put(1, 3), true);
    await(creator, creator.opLeaveRoom());
    joiner.events.clear();
    // The room had only ten seconds to live with nobody in it, but what it keeps is news for the joiner.
    run(40s);
    joiner.cable.mend();
    await(joiner, joiner.connect());

    EXPECT_EQ(await(joiner, joiner.opRejoinRoom("match", 2)), Error::None);
    run(100ms);
    std::vector<int> order;
    for (const RecordingClient::Event& event : joiner.events) {
        order.push_back(event.content.get<int>(1).value_or(-1));
    }
    EXPECT_THAT(order, ElementsAre(0, 2, 3));
    EXPECT_EQ(joiner.events.at(2).playerNr, 1);
}

TEST_F(Rejoining, TheKeptEventsAreBoundedAndTheNewestStay) {
    auto [creator, joiner] = addMatch();
    joiner.cable.cut();
    run(kSilenceLimit + 500ms);
    Table large;
    for (int key = 0; key < 100; ++key) {
        large.put(key, 0.5);
    }
    for (int i = 0; i < 200; ++i) {
        creator.opRaiseEvent(3, Table(large).put(1000, i), true);
        step();
    }
    joiner.cable.mend();
    await(joiner, joiner.connect());
    await(joiner, joiner.opRejoinRoom("match", 2));
    run(500ms);

    ASSERT_FALSE(joiner.events.empty());
    EXPECT_LT(joiner.events.size(), 200u);
    EXPECT_EQ(joiner.events.back().content.get<int>(1000), 199);
    std::size_t bytes = 0;
    for (const RecordingClient::Event& event : joiner.events) {
        bytes += encode(ForwardedEvent{event.playerNr, std::uint8_t(event.code), event.content})->size();
    }
    EXPECT_LE(bytes, RoomCache::kMaxBytes);
}

// Both players are away, and the room ends in the meantime. Each may still learn what it kept: a look-up
// takes no seat and keeps no room alive.
TEST_F(Rejoining, WhatARoomKeptOutlivesItForThePlayersWhoWereAway) {
    auto players = addMatch();
    Player& creator = players.first;
    Player& joiner = players.second;
    const relay::SeatKey creatorKey = creator.lastSeatKey();
    const relay::SeatKey joinerKey = joiner.lastSeatKey();
    creator.opRaiseEvent(8, Table().put(1, 0), true);
    joiner.opRaiseEvent(10, Table().put(1, 1), true);
    run(100ms);
    creator.cable.cut();
    joiner.cable.cut();
    run(kSilenceLimit + 500ms);
    creator.cable.mend();
    await(creator, creator.connect());

    EXPECT_EQ(await(creator, creator.opLookUpSeat("match", 1, creatorKey)), Error::None);
    EXPECT_EQ(creator.lookedUp.size(), 2u);
    EXPECT_EQ(await(creator, creator.opLookUpSeat("match", 2, creatorKey)), Error::NotYourSeat);
    // Nobody is present, and the room holds news for both: it waits two minutes, however often it is asked.
    for (int i = 0; i < 5; ++i) {
        run(30s);
        creator.disconnect();
        runUntil([&] { return !creator.connected; });
        await(creator, creator.connect());
        await(creator, creator.opLookUpSeat("match", 1, creatorKey));
    }
    EXPECT_EQ(service.server().roomCount(), 0u);
    EXPECT_EQ(creator.answer, Error::RoomEnded);
    ASSERT_EQ(creator.lookedUp.size(), 2u);
    EXPECT_EQ(creator.lookedUp[0].playerNr, 1);
    EXPECT_EQ(creator.lookedUp[1].content.get<int>(1), 1);
    EXPECT_EQ(await(creator, creator.opRejoinRoom("match", 1)), Error::RoomEnded);

    joiner.cable.mend();
    await(joiner, joiner.connect());
    EXPECT_EQ(await(joiner, joiner.opLookUpSeat("match", 2, joinerKey)), Error::RoomEnded);
    EXPECT_EQ(joiner.lookedUp.size(), 2u);
    EXPECT_EQ(await(joiner, joiner.opLookUpSeat("match", 2, creatorKey)), Error::RoomNotFound);

    run(EndedRooms::kLifetime);
    EXPECT_EQ(service.server().endedRoomCount(), 0u);
    joiner.disconnect();
    runUntil([&] { return !joiner.connected; });
    await(joiner, joiner.connect());
    EXPECT_EQ(await(joiner, joiner.opLookUpSeat("match", 2, joinerKey)), Error::RoomNotFound);
}

TEST_F(Rejoining, EndedRoomsAreBoundedAndOneAddressPushesOutOnlyItsOwn) {
    EndedRooms ended;
    const auto record = [](std::uint32_t address) {
        return EndedRooms::Record{.awaySeats = {{1, {}}}, .creatorAddress = address};
    };
    ended.keep({"app", "other"}, record(2), 0ms);
    for (int i = 0; i < 100; ++i) {
        ended.keep({"app", std::to_string(i)}, record(1), relay::Milliseconds(i));
    }
    EXPECT_EQ(ended.count(), EndedRooms::kMaxPerAddress + 1);
    EXPECT_NE(ended.find({"app", "other"}, 1s), nullptr);
    EXPECT_NE(ended.find({"app", "99"}, 1s), nullptr);
    EXPECT_EQ(ended.find({"app", "0"}, 1s), nullptr);

    for (std::uint32_t address = 3; ended.count() < EndedRooms::kMaxRecords; ++address) {
        ended.keep({"app", "from" + std::to_string(address)}, record(address), 1s);
    }
    ended.keep({"app", "last"}, record(9999999), 1s);
    EXPECT_EQ(ended.count(), EndedRooms::kMaxRecords);
    EXPECT_EQ(ended.find({"app", "other"}, 1s), nullptr);
    ended.expire(1s + EndedRooms::kLifetime);
    EXPECT_EQ(ended.count(), 0u);
}
