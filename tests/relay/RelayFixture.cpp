#include "tests/relay/RelayFixture.h"

using namespace relay;

void RelayFixture::Intruder::service() {
    for (const Transport::Event& event : transport->service()) {
        connection = event.connection;
        if (event.kind == Transport::Event::Kind::Closed) droppedFor = event.reason;
        const std::optional<ServerMessage> message = decodeServerMessage(event.packet);
        if (!message) continue;
        if (const auto* answer = std::get_if<SeatAnswer>(&*message)) seated = answer->error == Error::None;
        if (std::holds_alternative<LeftRoom>(*message)) seated = false;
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
    EXPECT_TRUE(runUntil([&] { return player.answer.has_value(); }, kSilenceLimit + 1s));
    return player.answer.value_or(Error::TimedOut);
}

RelayFixture::Player& RelayFixture::addPlayer(const std::string& appId, const std::string& version) {
    Cable& cable = service.addCable();
    return players.emplace_back(cable, ClientConfig{cable.address(), appId, version, "player", clock});
}

RelayFixture::Player& RelayFixture::addConnectedPlayer() {
    Player& player = addPlayer();
    EXPECT_EQ(await(player, player.connect()), Error::None);
    return player;
}

RelayFixture::Intruder& RelayFixture::addIntruder() {
    Intruder& intruder = intruders.emplace_back();
    intruder.transport = Transport::connect(*resolve("127.0.0.1", service.server().port()), clock);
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
