#include <random>

#include "tests/relay/RelayFixture.h"

using namespace relay;
using testing::ElementsAre;

namespace {

std::vector<Bytes> sampleRequests() {
    const RoomOptions options{true, true, 3, {{"a", 1}, {"b", 2}}, {"a"}, "fuzz", 300ms, 500ms};
    const Table content = Table().put(1, 1.5F).put(2, 2.5).put(3, 3).put(4, true).put(5, std::uint8_t{5});
    const ClientMessage messages[] = {
        CreateRoom{"r", options},
        JoinRandomRoom{{"fuzz", 3, "a >= 1 AND a <> 7"}},
        JoinRoom{"r", true, options},
        RejoinRoom{"match", 1},
        LeaveRoom{true},
        CloseRoom{},
        RaiseEvent{9, content},
        Hello{kProtocolVersion, "app", "1", "name"},
        ClaimSeat{"r", {1, 2, 3}},
    };
    std::vector<Bytes> packets;
    for (const ClientMessage& message : messages) {
        packets.push_back(*encode(message));
    }
    return packets;
}

std::vector<Bytes> sampleAnswers() {
    const ServerMessage messages[] = {
        Welcome{{{"eu", ""}, {"asia", "host:1"}}},
        SeatAnswer{Error::None, 1, {"r", {{1, true}, {2, false}}}},
        LeftRoom{},
        RoomListUpdated{},
        PlayerJoined{2},
        PlayerLeft{2, true},
        ForwardedEvent{1, 9, Table().put(1, 1.5F).put(2, false)},
        Redirect{"host:2", "r", true, {4, 5}},
    };
    std::vector<Bytes> packets;
    for (const ServerMessage& message : messages) {
        packets.push_back(*encode(message));
    }
    return packets;
}

Bytes mutate(Bytes packet, std::mt19937& random) {
    for (auto edits = 1 + random() % 3; edits > 0 && !packet.empty(); --edits) {
        const auto at = packet.begin() + random() % packet.size();
        const auto byte = static_cast<std::uint8_t>(random() % 2 ? random() : random() % 8);
        switch (random() % 8) {
            case 0: packet.erase(at, packet.end()); break;
            case 1: packet.erase(at); break;
            case 2: packet.insert(at, byte); break;
            default: *at = byte;
        }
    }
    return packet;
}

// Whatever is accepted must be the one encoding of its message.
template <class Decode>
void fuzzDecoder(const std::vector<Bytes>& samples, Decode decode) {
    std::mt19937 random(1);
    int accepted = 0;
    for (const Bytes& sample : samples) {
        ASSERT_TRUE(decode(sample));
        for (int round = 0; round < 5000; ++round) {
            const Bytes packet = mutate(sample, random);
            const auto message = decode(packet);
            if (!message) continue;
            ++accepted;
            ASSERT_EQ(encode(*message), packet);
        }
    }
    EXPECT_GT(accepted, 1000);
}

}  // namespace

TEST(WireFuzz, DecodersAcceptOnlyWhatTheEncoderMakes) {
    fuzzDecoder(sampleRequests(), decodeClientMessage);
    fuzzDecoder(sampleAnswers(), decodeServerMessage);
}

class Hostile : public RelayFixture {
protected:
    void expectMatchUnharmed(Player& creator, Player& joiner) {
        creator.opRaiseEvent(1, {});
        run(100ms);
        EXPECT_EQ(joiner.events.size(), 1u);
        EXPECT_THAT(creator.comingsAndGoings, ElementsAre("2 joined"));
    }
};

TEST_F(Hostile, ABadPacketCostsItsSenderTheConnectionAndHarmsNobodyElse) {
    auto [creator, joiner] = addMatch();
    const Bytes create = *encode(CreateRoom{"mine"});
    const Bytes event = *encode(RaiseEvent{});
    Bytes trailing = hello();
    trailing.push_back(0);
    const std::pair<const char*, std::vector<Bytes>> cases[] = {
        {"empty", {{}}},
        {"unknown kind", {{0xff}}},
        {"trailing byte", {trailing}},
        {"oversized", {hello(), Bytes(kMaxMessageSize + 1, 7)}},
        {"other protocol", {*encode(Hello{kProtocolVersion + 1, kAppId})}},
        {"request before hello", {create}},
        {"second hello", {hello(), hello()}},
        {"event outside a room", {hello(), event, create}},
        {"leaving outside a room", {hello(), *encode(LeaveRoom{})}},
        {"second room", {hello(), create, create}},
    };
    for (const auto& [name, packets] : cases) {
        Intruder& intruder = addIntruder();
        for (const Bytes& packet : packets) {
            intruder.send(packet);
        }
        run(200ms);
        EXPECT_EQ(intruder.droppedFor, Error::ProtocolViolation) << name;
    }
    EXPECT_EQ(service.server().roomCount(), 1u);
    expectMatchUnharmed(creator, joiner);
}

TEST_F(Hostile, SilenceAndFloodingCostTheConnectionToo) {
    Intruder& mute = addIntruder();
    auto [flooder, victim] = addMatch();
    Table bulky;
    for (int key = 0; key < 100; ++key) {
        bulky.put(key, 1.0);
    }
    for (int frame = 0; frame < 100; ++frame) {
        for (int i = 0; i < 10; ++i) {
            flooder.opRaiseEvent(1, bulky);
        }
        step();
    }
    run(kSilenceLimit);
    EXPECT_EQ(flooder.connectionError, Error::Flooding);
    EXPECT_EQ(mute.droppedFor, Error::TimedOut);
    EXPECT_TRUE(victim.connected);
}

TEST_F(Hostile, TheServerOutlastsAFuzzAndKeepsNothing) {
    auto [creator, joiner] = addMatch();
    const std::vector<Bytes> samples = sampleRequests();
    constexpr std::size_t kWaysIn = 4;  // the first samples; three for a seated player follow
    std::mt19937 random(2);
    const auto often = [&](const Bytes& packet) { return random() % 4 ? packet : mutate(packet, random); };
    std::size_t mostRooms = 0;
    for (int round = 0; round < 3000; ++round) {
        std::erase_if(intruders, [&](const Intruder& one) { return one.droppedFor || random() % 100 == 0; });
        if (intruders.size() < 8) addIntruder().send(often(hello()));
        // Mostly requests that suit the sender's state, or few connections would live to see a room.
        const Intruder& intruder = *std::next(intruders.begin(), random() % intruders.size());
        intruder.send(often(samples[intruder.seated ? kWaysIn + random() % 3 : random() % kWaysIn]));
        if (random() % 20 == 0) intruder.send(samples[random() % samples.size()]);
        step();
        mostRooms = std::max(mostRooms, service.server().roomCount());
    }
    EXPECT_GT(mostRooms, 4u);
    expectMatchUnharmed(creator, joiner);

    intruders.clear();
    players.clear();
    run(kSilenceLimit + 1s);
    now += 5min;
    step();
    EXPECT_EQ(service.server().connectionCount(), 0u);
    EXPECT_EQ(service.server().roomCount(), 0u);
}

// More handshakes than the server has connections, from one socket, again and again.
TEST_F(Hostile, AFloodOfHandshakesShutsOutOnlyItsOwnAddressAndOnlyWhileItLasts) {
    auto [creator, joiner] = addMatch();
    ConnectFlood& flood = addConnectFlood(kOtherAddress);
    flood.perFrame = 200;
    run(400ms);
    ASSERT_GT(flood.sent, 4095);

    Player& newcomer = addPlayer();
    EXPECT_EQ(await(newcomer, newcomer.connect()), Error::None);
    EXPECT_EQ(await(newcomer, newcomer.opCreateRoom("during the flood", listedRoom())), Error::None);
    Player& neighbour = addPlayerFrom(kOtherAddress);
    EXPECT_EQ(await(neighbour, neighbour.connect()), Error::Unreachable);
    expectMatchUnharmed(creator, joiner);

    flood.perFrame = 0;
    run(kSilenceLimit + 500ms);
    EXPECT_EQ(await(neighbour, neighbour.connect()), Error::None);
}

// Hidden rooms that outlive their creator by five minutes, made and left as fast as the relay lets anyone
// send, by one connection and, once that is dropped, by the next from the same address.
TEST_F(Hostile, OneSenderCannotFillTheRoomTable) {
    const Bytes create = *encode(CreateRoom{"", {.visible = false, .emptyRoomTtl = 5min}});
    const Bytes leave = *encode(LeaveRoom{});
    Intruder* intruder = nullptr;
    for (const Milliseconds end = now + 30s; now < end;) {
        if (!intruder || intruder->droppedFor) {
            intruders.clear();
            intruder = &addIntruder(kOtherAddress);
            intruder->send(hello());
        }
        for (int i = 0; i < 12; ++i) {
            intruder->send(create);
            intruder->send(leave);
        }
        step();
    }
    Player& player = addConnectedPlayer();
    EXPECT_EQ(await(player, player.opCreateRoom("mine", listedRoom())), Error::None);
    EXPECT_LT(service.server().roomCount(), 50u);
}
