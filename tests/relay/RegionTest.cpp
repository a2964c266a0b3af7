#include "relay/server/RegionLobby.h"
#include "tests/relay/RelayFixture.h"
#include "tests/rig/RedisStore.h"

#include <thread>

using namespace relay;
using testing::ElementsAre;

namespace {

constexpr int kProcessCount = 3;

}  // namespace

// Three relay processes of one region, sharing their lobby in one Redis.
class OneRegion : public RelayFixture {
protected:
    OneRegion() {
        for (int i = 0; i < kProcessCount; ++i) {
            processes.push_back(
                &otherServices.emplace_back(clock, ServerConfig{.regionLobby = store.address()}));
        }
    }

    Player& addPlayerAt(int process) { return addConnectedPlayerAt(*processes[process]); }

    // Waits in a listed room of that level, as a player whose search found nobody.
    Player& hostAt(int process, int level) {
        Player& host = addPlayerAt(process);
        EXPECT_EQ(await(host, host.opJoinRandomRoom(search(filterFor(level)))), Error::NoMatchFound);
        EXPECT_EQ(await(host, host.opCreateRoom("room", listedRoom(level))), Error::None);
        return host;
    }

    static std::string filterFor(int level) { return "level = " + std::to_string(level); }

    RedisStore store;
    std::vector<LoopbackRelay*> processes;
};

TEST_F(OneRegion, PlayersOfDifferentProcessesMeetAndPlay) {
    Player& host = hostAt(0, 5);
    hostAt(2, 6);
    Player& guest = addPlayerAt(1);
    EXPECT_EQ(await(guest, guest.opJoinRandomRoom(search(filterFor(5)))), Error::None);

    EXPECT_EQ(guest.server(), processes[0]->address());
    EXPECT_EQ(guest.playerNr, 2);
    EXPECT_EQ(guest.room().name, host.room().name);
    EXPECT_EQ(processes[1]->server().connectionCount(), 0u);
    guest.opRaiseEvent(3, Table().put(1, 7));
    host.opRaiseEvent(4, {});
    run(200ms);
    ASSERT_EQ(host.received(3).size(), 1u);
    EXPECT_EQ(host.received(3)[0].get<int>(1), 7);
    EXPECT_EQ(guest.received(4).size(), 1u);
    EXPECT_THAT(host.comingsAndGoings, ElementsAre("2 joined"));
}

TEST_F(OneRegion, ASeatGoesToOneOfTwoWhoSearchAtOnce) {
    hostAt(0, 5);
    Player& first = addPlayerAt(1);
    Player& second = addPlayerAt(2);
    first.answer.reset();
    second.answer.reset();
    ASSERT_TRUE(first.opJoinRandomRoom(search(filterFor(5))));
    ASSERT_TRUE(second.opJoinRandomRoom(search(filterFor(5))));
    ASSERT_TRUE(runUntil([&] { return first.answer && second.answer; }, kSilenceLimit));

    std::vector<Error> answers{*first.answer, *second.answer};
    std::ranges::sort(answers);
    EXPECT_THAT(answers, ElementsAre(Error::None, Error::NoMatchFound));
    // The seat is taken, so the one who missed it now waits in a room of their own, which others can find.
    Player& missed = first.answer == Error::None ? second : first;
    EXPECT_EQ(await(missed, missed.opCreateRoom("room", listedRoom(5))), Error::None);
    Player& third = addPlayerAt(0);
    EXPECT_EQ(await(third, third.opJoinRandomRoom(search(filterFor(5)))), Error::None);
    EXPECT_EQ(third.room().name, missed.room().name);
}

TEST_F(OneRegion, AChallengeAndARejoinFindTheirRoomOnAnotherProcess) {
    Player& challenger = addPlayerAt(0);
    Player& challenged = addPlayerAt(2);
    const RoomOptions named{.playerTtl = 60s};
    EXPECT_EQ(await(challenger, challenger.opJoinRoom("duel", named)), Error::None);
    EXPECT_EQ(await(challenged, challenged.opJoinRoom("duel", named)), Error::None);
    EXPECT_EQ(challenged.server(), processes[0]->address());
    EXPECT_EQ(challenged.playerNr, 2);

    challenged.disconnect();
    ASSERT_TRUE(runUntil([&] { return !challenged.connected; }));
    EXPECT_EQ(await(challenged, challenged.connect()), Error::None);
    EXPECT_EQ(challenged.server(), challenged.cable.address());
    EXPECT_EQ(await(challenged, challenged.opRejoinRoom("duel", 2)), Error::None);
    EXPECT_EQ(challenged.server(), processes[0]->address());
    challenged.opRaiseEvent(5, {});
    run(200ms);
    EXPECT_EQ(challenger.received(5).size(), 1u);
}

TEST_F(OneRegion, RoomsThatEndLeaveTheRegionsLobby) {
    Player& host = hostAt(0, 5);
    EXPECT_EQ(await(host, host.opLeaveRoom()), Error::None);
    run(11s);  // the room's empty-room time-to-live
    EXPECT_EQ(processes[0]->server().roomCount(), 0u);
    Player& guest = addPlayerAt(1);
    EXPECT_EQ(await(guest, guest.opJoinRandomRoom(search(filterFor(5)))), Error::NoMatchFound);
}

TEST_F(OneRegion, AProcessThatStopsTakesItsRoomsWithIt) {
    const std::string name = hostAt(0, 5).room().name;
    processes[0]->stop();
    Player& guest = addPlayerAt(1);
    EXPECT_EQ(await(guest, guest.opJoinRandomRoom(search(filterFor(5)))), Error::NoMatchFound);
    EXPECT_EQ(await(guest, guest.opJoinRoom(name, RoomOptions{})), Error::None);
    EXPECT_EQ(guest.server(), guest.cable.address());
    EXPECT_EQ(guest.playerNr, 1);
}

// A process that was killed could not take its rooms out of the lobby.
TEST_F(OneRegion, TheRoomsOfAProcessThatWasKilledArePassedOver) {
    const auto killed = RegionLobby::connect(store.address(), "127.0.0.1:9", {}, Milliseconds(1));
    ASSERT_TRUE(killed);
    const std::string application = std::string(kAppId) + "\n1";
    RoomOptions room = listedRoom(5);
    room.properties.erase("secret");
    ASSERT_FALSE(killed->registerRoom(application, "room", room));
    killed->list(application, "room", 1);
    std::this_thread::sleep_for(5ms);  // its lease

    Player& guest = addPlayerAt(1);
    EXPECT_EQ(await(guest, guest.opJoinRandomRoom(search(filterFor(5)))), Error::NoMatchFound);
    EXPECT_EQ(await(guest, guest.opJoinRoom("room", RoomOptions{})), Error::None);
    EXPECT_EQ(guest.server(), guest.cable.address());
}

// Another process gave the seat to a player who never came with the ticket.
TEST_F(OneRegion, ASeatThatNobodyClaimsReturnsToTheLobby) {
    hostAt(0, 5);
    const auto other = RegionLobby::connect(store.address(), "127.0.0.1:9", {});
    ASSERT_TRUE(other);
    const auto admitsAll = [](const RoomProperties&) { return true; };
    ASSERT_TRUE(other->find(std::string(kAppId) + "\n1", search(), admitsAll, true));

    run(RegionLobby::kTicketLifetime + 1s);
    Player& guest = addPlayerAt(1);
    EXPECT_EQ(await(guest, guest.opJoinRandomRoom(search(filterFor(5)))), Error::None);
    EXPECT_EQ(guest.server(), processes[0]->address());
}

// What a room kept lives in the region's store as it is raised, so any process answers for it, and the end of
// the process that held it is the end of the room, with its evidence intact.
TEST_F(OneRegion, AnyProcessTellsWhatARoomKeptAlsoOnceItsProcessIsGone) {
    Player& host = hostAt(0, 5);
    Player& guest = addPlayerAt(1);
    ASSERT_EQ(await(guest, guest.opJoinRandomRoom(search(filterFor(5)))), Error::None);
    const std::string name = host.room().name;
    const relay::SeatKey hostKey = host.lastSeatKey();
    const relay::SeatKey guestKey = guest.lastSeatKey();
    host.opRaiseEvent(8, Table().put(1, 0), true);
    run(100ms);
    guest.opRaiseEvent(10, Table().put(1, 1), true);
    guest.opRaiseEvent(3, Table().put(1, 2));  // forwarded, not kept
    run(200ms);

    // While the room lives, a process that does not hold it says so.
    Player& asker = addPlayerAt(2);
    EXPECT_EQ(await(asker, asker.opLookUpSeat(name, 1, hostKey)), Error::None);
    EXPECT_EQ(asker.lookedUp.size(), 2u);
    EXPECT_EQ(await(asker, asker.opLookUpSeat(name, 2, hostKey)), Error::NotYourSeat);

    processes[0]->stop();
    ASSERT_TRUE(runUntil([&] { return !host.connected && !guest.connected; }, 10s));
    for (const auto& [process, playerNr, key] :
         {std::tuple{1, 1, hostKey}, std::tuple{2, 2, guestKey}, std::tuple{1, 2, guestKey}}) {
        Player& player = addPlayerAt(process);
        EXPECT_EQ(await(player, player.opLookUpSeat(name, playerNr, key)), Error::RoomEnded);
        ASSERT_EQ(player.lookedUp.size(), 2u);
        EXPECT_EQ(player.lookedUp[0].playerNr, 1);
        EXPECT_EQ(player.lookedUp[1].code, 10);
        EXPECT_EQ(player.lookedUp[1].content.get<int>(1), 1);
    }
    Player& stranger = addPlayerAt(1);
    EXPECT_EQ(await(stranger, stranger.opLookUpSeat(name, 1, guestKey)), Error::NotYourSeat);
    EXPECT_EQ(await(stranger, stranger.opLookUpSeat("never", 1, guestKey)), Error::RoomNotFound);
}

// The lease of a process that was killed lapses, and with it the rooms it held.
TEST_F(OneRegion, TheRoomsOfAKilledProcessEndWithWhatTheyKept) {
    const auto killed = RegionLobby::connect(store.address(), "127.0.0.1:9", {}, Milliseconds(1));
    ASSERT_TRUE(killed);
    const std::string application = std::string(kAppId) + "\n1";
    Player& player = addPlayerAt(1);
    const relay::SeatKey key = player.lastSeatKey();
    ASSERT_FALSE(killed->registerRoom(application, "room", {}));
    ASSERT_TRUE(killed->keepRoom(application, "room", {.creatorAddress = 1, .seats = {{2, lockOf(key)}}}));
    const ForwardedEvent claim{1, 12, Table().put(1, 5)};
    ASSERT_TRUE(killed->keepEvent(application, "room", *encode(claim)));
    std::this_thread::sleep_for(5ms);  // its lease

    EXPECT_EQ(await(player, player.opLookUpSeat("room", 2, key)), Error::RoomEnded);
    ASSERT_EQ(player.lookedUp.size(), 1u);
    EXPECT_EQ(player.lookedUp[0].code, 12);
    EXPECT_EQ(await(player, player.opRejoinRoom("room", 2)), Error::RoomEnded);
}

// The region's store goes away under running processes, and comes back empty.
class StoreGone : public RelayFixture {
protected:
    StoreGone() : process(otherServices.emplace_back(clock, ServerConfig{.regionLobby = store.address()})) {}

    Player& addPlayerAt(LoopbackRelay& relay, const std::string& name) {
        Cable& cable = relay.addCable();
        Player& player = players.emplace_back(cable, ClientConfig{cable.address(), kAppId, "1", name, clock});
        EXPECT_EQ(await(player, player.connect()), Error::None);
        return player;
    }

    Player& hostAt(LoopbackRelay& relay) {
        Player& host = addPlayerAt(relay, "host");
        EXPECT_EQ(await(host, host.opJoinRandomRoom(search("level = 5"))), Error::NoMatchFound);
        EXPECT_EQ(await(host, host.opCreateRoom("room", listedRoom(5))), Error::None);
        return host;
    }

    RedisStore store;
    LoopbackRelay& process;
};

TEST_F(StoreGone, PlayersOfOneProcessStillMeet) {
    store.stop();
    Player& host = hostAt(process);
    Player& guest = addPlayerAt(process, "guest");
    EXPECT_EQ(await(guest, guest.opJoinRandomRoom(search("level = 5"))), Error::None);
    EXPECT_EQ(guest.room().name, host.room().name);
    EXPECT_EQ(guest.playerNr, 2);
}

TEST_F(StoreGone, ARelayStartsWithoutItAndListsItsRoomsOnceItIsBack) {
    store.stop();
    // The relay outlives this body, and logs as it stops.
    const auto logged = std::make_shared<std::string>();
    const auto log = [logged](LogLevel, const std::string& line) { *logged += line + '\n'; };
    LoopbackRelay& late =
        otherServices.emplace_back(clock, ServerConfig{.log = log, .regionLobby = store.address()});
    EXPECT_THAT(*logged, testing::HasSubstr("cannot reach the region's lobby at " + store.address()));
    EXPECT_FALSE(late.server().figures().lobbyReachable);
    Player& host = hostAt(late);
    host.opRaiseEvent(8, Table().put(1, 0), true);
    run(100ms);

    store.start();
    std::this_thread::sleep_for(RegionLobby::kRetryInterval);
    run(1s);
    EXPECT_TRUE(late.server().figures().lobbyReachable);
    EXPECT_THAT(*logged, testing::HasSubstr("the region's lobby answers again"));
    Player& guest = addPlayerAt(process, "guest");
    EXPECT_EQ(await(guest, guest.opJoinRandomRoom(search("level = 5"))), Error::None);
    EXPECT_EQ(guest.server(), late.address());
    EXPECT_EQ(guest.room().name, host.room().name);
    // What the room kept while the store was away is in the store's record too.
    Player& asker = addPlayerAt(process, "asker");
    EXPECT_EQ(await(asker, asker.opLookUpSeat(host.room().name, 1, host.lastSeatKey())), Error::None);
    EXPECT_EQ(asker.lookedUp.size(), 1u);
}
