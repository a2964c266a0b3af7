/*
 * Runs a relay and its referee inside the test process, with scripted opponents beside the game.
 * The TestRelay constructor points the game's configuration at a cable of its own and serves
 * relay, referee and peers once in every frame. A ScriptedPeer therefore waits by running the game
 * until `answer` is filled or the time is up. Their clock is the frame count, so timeouts follow
 * game time and not real time.
 */
#include "tests/driver/TestRelay.h"

#include "App/Config.h"
#include "App/LevelTable.h"
#include "NetworkLogic/NetworkLogic.h"
#include "tests/driver/Driver.h"

using namespace std::chrono_literals;

namespace {

constexpr float kAnswerSeconds = 6;

relay::ServerConfig followedBy(const LoopbackReferee& referee, relay::ServerConfig config) {
    config.referees = {referee.address()};
    return config;
}

}  // namespace

ScriptedPeer::ScriptedPeer(Driver& game, Cable& cable, relay::Clock clock)
    : RecordingClient({cable.address(), ::config().relayAppId, "1.0", "scripted", std::move(clock)}),
      cable(cable),
      game(game) {}

// C1 is listed in the lobby because search() filters by it: a room hosted with id 3 matches "C1 =
// 3".
bool ScriptedPeer::host(int roomId, int level) {
    const relay::RoomOptions options{.properties = {{"C0", level}, {"C1", roomId}},
                                     .propertiesListedInLobby = {"C0", "C1"},
                                     .lobbyName = "mylobby",
                                     .playerTtl = 24h,
                                     .emptyRoomTtl = 10s};
    return ensureConnected() && awaitSeat(opCreateRoom("scripted", options));
}

bool ScriptedPeer::search(int roomId) {
    return ensureConnected() && awaitSeat(opJoinRandomRoom({"mylobby", 2, "C1 = " + std::to_string(roomId)}));
}

bool ScriptedPeer::join(const std::string& roomName) {
    return ensureConnected() && awaitSeat(opJoinRoom(roomName, relay::RoomOptions{.playerTtl = 150s}));
}

bool ScriptedPeer::rejoin() {
    return ensureConnected() && awaitSeat(opRejoinRoom(lastRoom, lastPlayerNr));
}

bool ScriptedPeer::leave() {
    return await(opLeaveRoom());
}

// Empty means that no answer came; otherwise it is the relay's own, be it an error or None.
std::optional<relay::Error> ScriptedPeer::lookUp() {
    const relay::SeatKey key = lastSeatKey();
    if (!ensureConnected()) return std::nullopt;
    answer.reset();
    if (!opLookUpSeat(lastRoom, lastPlayerNr, key)) return std::nullopt;
    if (!game.runUntil([this] { return answer.has_value(); }, kAnswerSeconds)) return std::nullopt;
    return answer;
}

void ScriptedPeer::send(EventCode code, const relay::Table& content, bool keep) {
    opRaiseEvent(static_cast<std::uint8_t>(code), content, keep);
}

std::vector<relay::Table> ScriptedPeer::received(EventCode code) const {
    return RecordingClient::received(static_cast<int>(code));
}

// Arguments are evaluated first, so the request is already made here, and only a reply from the
// frames run below counts.
bool ScriptedPeer::await(bool requested) {
    answer.reset();
    return requested && game.runUntil([this] { return answer.has_value(); }, kAnswerSeconds) &&
           answer == relay::Error::None;
}

bool ScriptedPeer::ensureConnected() {
    return connected || await(connect());
}

// A failed attempt leaves the last seat as it was, so rejoin() can still return to it.
bool ScriptedPeer::awaitSeat(bool requested) {
    if (!await(requested)) return false;
    lastRoom = room().name;
    lastPlayerNr = playerNr;
    return true;
}

// The referee's address must be known before the service is configured. Each `nextOpening` serves
// one match, as std::exchange empties it.
TestRelay::TestRelay(Driver& game, relay::ServerConfig serverConfig)
    : game(game),
      judge(clock(), [this](const std::string& /*room*/, int /*match*/,
                            int /*firstSide*/) { return std::exchange(nextOpening, std::nullopt); }),
      service(clock(), followedBy(judge, std::move(serverConfig))),
      gameCable(service.addCable()),
      previousAddress(std::exchange(config().relayAddress, gameCable.address())) {
    game.everyFrame(lifetime, [this] {
        service.step();
        judge.step();
        for (ScriptedPeer& player : players) {
            player.service();
        }
    });
}

TestRelay::~TestRelay() {
    config().relayAddress = previousAddress;
}

ScriptedPeer& TestRelay::addPlayer() {
    return players.emplace_back(game, service.addCable(), clock());
}

// Whoever enters first is player 1. For the game to be number 2 the peer hosts before the game
// searches; for number 1 the peer searches only once the game is in its room. Any step that fails
// gives null.
ScriptedPeer* TestRelay::seatWithGame(int gamePlayerNr, int roomId) {
    NetworkLogic* logic = NetworkLogic::getInstance();
    const auto reaches = [&](State state) {
        return game.runUntil([&] { return logic->getState() == state; }, kAnswerSeconds);
    };
    ScriptedPeer& other = addPlayer();
    if (gamePlayerNr == 2 && !other.host(roomId, LevelTable::playerLevel().number)) return nullptr;
    logic->connect(false);
    if (!reaches(State::Connected)) return nullptr;
    logic->matchRoomId = roomId;
    logic->opJoinRandomRoom(roomId);
    if (!reaches(State::InRoom) || (gamePlayerNr == 1 && !other.search(roomId))) return nullptr;
    game.step(2);
    return logic->getNumberofPlayersInRoom() == 2 ? &other : nullptr;
}

// Multiplying first keeps the clock from drifting: 90 frames give 1500 ms, where 90 times a
// rounded 16 would give 1440. The driver is captured instead of `this`, so copies do not depend on
// the TestRelay.
relay::Clock TestRelay::clock() const {
    return [&driver = game] { return relay::Milliseconds(driver.frameCount() * 1000 / 60); };
}
