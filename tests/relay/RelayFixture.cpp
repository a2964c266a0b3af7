#include "tests/relay/RelayFixture.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace relay;

namespace {

// ENet's first datagram of a handshake, as its protocol defines it: all numbers big-endian.
Bytes connectDatagram(std::uint32_t connectId, std::uint16_t sentTime) {
    constexpr std::uint16_t kUnassignedPeer = 0xfff;
    constexpr std::uint16_t kHasSentTime = 0x8000;
    constexpr std::uint8_t kConnectNeedingAcknowledgement = 2 | 0x80;
    Bytes datagram;
    const auto put = [&](std::uint64_t value, int size) {
        for (int byte = size - 1; byte >= 0; --byte) {
            datagram.push_back(static_cast<std::uint8_t>(value >> (8 * byte)));
        }
    };
    put(kUnassignedPeer | kHasSentTime, 2);
    put(sentTime, 2);
    put(kConnectNeedingAcknowledgement, 1);
    put(0xff, 1);  // no channel
    put(1, 2);     // reliable sequence number
    put(0, 2);     // the sender's peer id
    put(0xff, 1);  // either session id
    put(0xff, 1);
    put(1400, 4);   // MTU
    put(32768, 4);  // window size
    put(1, 4);      // channels
    put(0, 8);      // bandwidth in and out: unlimited
    put(5000, 4);   // throttle interval, acceleration and deceleration
    put(2, 4);
    put(2, 4);
    put(connectId, 4);
    put(0, 4);  // data
    return datagram;
}

}  // namespace

RelayFixture::ConnectFlood::ConnectFlood(const std::string& from, std::uint16_t serverPort)
    : socket(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)), serverPort(serverPort) {
    const sockaddr_in local{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {inet_addr(from.c_str())}};
    EXPECT_EQ(bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local), 0);
}

RelayFixture::ConnectFlood::~ConnectFlood() {
    close(socket);
}

void RelayFixture::ConnectFlood::service() {
    const sockaddr_in server{
        .sin_family = AF_INET, .sin_port = htons(serverPort), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    for (int i = 0; i < perFrame; ++i) {
        ++sent;
        const Bytes datagram = connectDatagram(sent, static_cast<std::uint16_t>(sent));
        sendto(socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&server),
               sizeof server);
    }
}

void RelayFixture::Intruder::service() {
    for (const Transport::Event& event : transport->service()) {
        connection = event.connection;
        if (event.kind == Transport::Event::Kind::Closed) droppedFor = event.reason;
        const std::optional<ServerMessage> message = decodeServerMessage(event.packet);
        if (!message) continue;
        if (const auto* answer = std::get_if<SeatAnswer>(&*message)) {
            seated = answer->error == Error::None;
            ++answers;
        }
        if (std::holds_alternative<LeftRoom>(*message)) {
            seated = false;
            ++answers;
        }
    }
}

RoomOptions RelayFixture::listedRoom(int level) {
    return {.properties = {{"level", level}, {"secret", 1}},
            .propertiesListedInLobby = {"level"},
            .lobbyName = "lobby",
            .playerTtl = 60s,
            .emptyRoomTtl = 10s};
}

void RelayFixture::step() {
    now += kFrame;
    service.step();
    for (LoopbackRelay& other : otherServices) {
        other.step();
    }
    for (Player& player : players) {
        player.service();
    }
    for (Intruder& intruder : intruders) {
        intruder.service();
    }
    for (ConnectFlood& flood : floods) {
        flood.service();
    }
}

void RelayFixture::run(Milliseconds duration) {
    runUntil([] { return false; }, duration);
}

bool RelayFixture::runUntil(const std::function<bool()>& done, Milliseconds limit) {
    for (const Milliseconds end = now + limit; now < end && !done();) {
        step();
    }
    return done();
}

Error RelayFixture::await(Player& player, bool sent) {
    EXPECT_TRUE(sent);
    player.answer.reset();
    // A handshake that fails is tried twice.
    EXPECT_TRUE(runUntil([&] { return player.answer.has_value(); }, 2 * kSilenceLimit + 1s));
    return player.answer.value_or(Error::TimedOut);
}

RelayFixture::Player& RelayFixture::addPlayer(const std::string& appId, const std::string& version) {
    Cable& cable = service.addCable();
    return players.emplace_back(cable, ClientConfig{cable.address(), appId, version, "player", clock});
}

RelayFixture::Player& RelayFixture::addPlayerFrom(const std::string& address) {
    Cable& cable = service.addCable(address);
    return players.emplace_back(cable, ClientConfig{cable.address(), kAppId, "1", "player", clock});
}

RelayFixture::Player& RelayFixture::addConnectedPlayerAt(LoopbackRelay& process, const std::string& from) {
    Cable& cable = process.addCable(from);
    Player& player = players.emplace_back(cable, ClientConfig{cable.address(), kAppId, "1", "player", clock});
    EXPECT_EQ(await(player, player.connect()), Error::None);
    return player;
}

RelayFixture::Intruder& RelayFixture::addIntruder(const std::string& from) {
    Intruder& intruder = intruders.emplace_back();
    intruder.transport =
        Transport::connect(*resolve("127.0.0.1", service.server().port()), clock, resolve(from, 0));
    EXPECT_TRUE(runUntil([&] { return intruder.connection != kNoConnection; }));
    return intruder;
}

std::pair<RelayFixture::Player&, RelayFixture::Player&> RelayFixture::addMatch(const RoomOptions& options) {
    Player& creator = addConnectedPlayer();
    Player& joiner = addConnectedPlayer();
    EXPECT_EQ(await(creator, creator.opCreateRoom("match", options)), Error::None);
    EXPECT_EQ(await(joiner, joiner.opJoinRoom("match")), Error::None);
    return {creator, joiner};
}

void RelayFixture::dropAndReconnect(Player& player) {
    player.cable.cut();
    run(kSilenceLimit + 500ms);
    player.cable.mend();
    EXPECT_EQ(await(player, player.connect()), Error::None);
}
