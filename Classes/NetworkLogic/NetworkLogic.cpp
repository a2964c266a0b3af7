/*
 * Runs the relay connection as a state machine driven by the frame: callService() advances the
 * clock and services the client, whose answers come back through the private Listener methods.
 * Requests move the state to Connecting, Joining or Leaving, and the answers move it on to
 * Connected, InRoom or Disconnected. Where an answer changes the state, it does so before it calls
 * the delegate, so a screen that asks getState() from a callback sees the new one. Events take a
 * separate path: customEventAction() filters them into the queue, and takeEvent() hands them out.
 */
#include "NetworkLogic/NetworkLogic.h"

#include <algorithm>

#include "App/ActivityIndicatorLayer.h"
#include "App/Config.h"
#include "App/LevelTable.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/core/Strings.h"
#include "engine/core/WallClock.h"
#include "engine/scene/Director.h"
#include "relay/Client.h"
#include "relay/Room.h"

using namespace engine;
using namespace std::chrono_literals;
using relay::Error;

namespace {

constexpr char kAppVersion[] = "1.0";
constexpr char kUserNamePrefix[] = "Android";
constexpr char kPreferredRegion[] = "asia";

constexpr char kLobby[] = "mylobby";
constexpr char kLevelProperty[] = "C0";
constexpr char kRoomIdProperty[] = "C1";
constexpr std::uint8_t kPlayersPerRoom = 2;
/// Opponents differ by fewer levels than this.
constexpr int kLevelBand = 3;

// About 12.4 days in milliseconds, against the 150 seconds of a challenge room below.
constexpr relay::Milliseconds kListedPlayerTtl{(1 << 30) - 1};
constexpr relay::Milliseconds kListedEmptyRoomTtl = 10s;
constexpr relay::Milliseconds kNamedPlayerTtl = 150s;

/// A screen may leave events queued for the next one, and the other device decides how many it sends.
constexpr std::size_t kMaxQueuedEvents = 8192;

std::string unixTime() {
    return std::to_string(wallClock().now());
}

int codeOf(Error error) {
    return static_cast<int>(error);
}

EventCode codeOf(const relay::Table& event) {
    // An event without a code reads as 0, which is no enumerator.
    return EventCode{event.get<std::uint8_t>(kEventCodeKey).value_or(0)};
}

void startIndicator() {
    ActivityIndicatorLayer::getInstance()->startActivity();
}

void stopIndicator() {
    ActivityIndicatorLayer::getInstance()->stopActivity();
}

}  // namespace

NetworkLogic* NetworkLogic::getInstance() {
    return &service<NetworkLogic>();
}

relay::ClientConfig NetworkLogic::clientConfig(relay::Clock clock) {
    return {.server = relayAddresses().front(),
            .appId = config().relayAppId,
            .appVersion = kAppVersion,
            .userName = kUserNamePrefix + unixTime(),
            .clock = std::move(clock)};
}

NetworkLogic::NetworkLogic() {
    // Listener is a private base, so the conversion has to happen here, inside the class;
    // make_unique could not make it.
    relay::Listener& listener = *this;
    // Reads the member at each call, so the client sees time advance only as callService() adds to
    // it: 1.5 seconds of frames read as 1500.
    const auto clock = [this] {
        return relay::Milliseconds(static_cast<std::int64_t>(elapsedSeconds * 1000));
    };
    client = std::make_unique<relay::Client>(listener, clientConfig(clock));
    log("NetworkLogic::NetworkLogic()");
    director().scheduleEveryFrame(lifetime, [this](float seconds) { callService(seconds); });
}

NetworkLogic::~NetworkLogic() = default;

void NetworkLogic::callService(float seconds) {
    // The clock moves first, so that the client measures its timeouts against this frame and not
    // the last one.
    elapsedSeconds += seconds;
    client->service();
}

void NetworkLogic::removeDelegate(const NetworkLogicDelegate* screen) {
    if (delegate == screen) delegate = nullptr;
}

// --- Connection ---

void NetworkLogic::connect(bool showIndicator) {
    const std::vector<std::string> servers = relayAddresses();
    // loseConnection() raises relayTurn, and the remainder wraps it round the list: with three
    // addresses, a turn of 4 picks index 1. The list must not be empty.
    client->setServer(servers[relayTurn % servers.size()]);
    const bool sent = client->connect();
    log("connection call send with %i", sent);
    // A call that the client turns down leaves the state and the indicator as they were, since no
    // answer will come to reset them.
    if (!sent) return;
    if (showIndicator) startIndicator();
    stateAccessor.setState(State::Connecting);
}

void NetworkLogic::disconnect() {
    log("network logic disconnect");
    client->disconnect();
}

void NetworkLogic::hangUp(bool keepSeat) {
    // Without a connection there would be no disconnect answer to bring the state back from
    // Leaving.
    if (getState() == State::Disconnected) return;
    client->opLeaveRoom(keepSeat);
    disconnect();
    // Neither the leave nor the disconnect is waited for. Leaving holds until onDisconnectAnswer()
    // reports the end.
    stateAccessor.setState(State::Leaving);
}

void NetworkLogic::onAvailableRegions(const std::vector<std::string>& regions,
                                      const std::vector<std::string>&) {
    const auto preferred = std::ranges::find(regions, kPreferredRegion);
    // The fallback takes the first region, so the list must hold at least one.
    client->selectRegion(preferred != regions.end() ? *preferred : regions.front());
}

void NetworkLogic::onConnectAnswer(Error error) {
    if (error != Error::None) {
        log("connection error with error code %i", codeOf(error));
        return loseConnection(error);
    }
    stopIndicator();
    log("connected successfully");
    stateAccessor.setState(State::Connected);
    if (delegate) delegate->onSuccessfullyConnetionWithServer();
}

void NetworkLogic::onConnectionError(Error error) {
    log("debug connection error with error Code %i", codeOf(error));
    loseConnection(error);
}

// A process of a region that is gone may not come back: the next connection goes to the next one, and any
// process of the region takes a seat back or tells how its room ended.
void NetworkLogic::loseConnection(Error error) {
    ++relayTurn;
    stopIndicator();
    stateAccessor.setState(State::Disconnected);
    if (delegate) delegate->onConnectionErrorFromServer(codeOf(error));
}

void NetworkLogic::onDisconnectAnswer() {
    // Unlike a lost connection, this leaves relayTurn alone, so the next connect() goes to the
    // same address again.
    log("successfully disconnected");
    stateAccessor.setState(State::Disconnected);
    if (delegate) delegate->onDisconnectionFromServer();
}

// --- Rooms ---

void NetworkLogic::opCreateRoom(int roomId) {
    const int level = LevelTable::playerLevel().number;
    log("curr level in logic is %i", level);
    log("room Id while creating room is %i", roomId);
    // opJoinRandomRoom() filters on these two properties by the same names, so a change to the
    // names or to what they hold must be made in both places.
    const relay::RoomOptions options{.maxPlayers = kPlayersPerRoom,
                                     .properties = {{kRoomIdProperty, roomId}, {kLevelProperty, level}},
                                     .propertiesListedInLobby = {kRoomIdProperty, kLevelProperty},
                                     .lobbyName = kLobby,
                                     .playerTtl = kListedPlayerTtl,
                                     .emptyRoomTtl = kListedEmptyRoomTtl};
    if (client->opCreateRoom(unixTime(), options)) beginJoining();
}

void NetworkLogic::opJoinRandomRoom(int roomId) {
    log("NetworkLogic::opJoinRandomRoom, roomId: %d", roomId);
    // Cleared before the search, so that onJoinRandomRoomAnswer() can tell whether the list has
    // changed since it began.
    roomListUpdated = false;
    const int level = LevelTable::playerLevel().number;
    log("search level in logic is %i", level);
    // Both bounds are exclusive. A player of level 10 who searches for table 2 gets "C0 > 7 AND C0
    // < 13 AND C1 = 2", which admits levels 8 to 12.
    const std::string filter = format("%s > %i AND %s < %i AND %s = %i", kLevelProperty, level - kLevelBand,
                                      kLevelProperty, level + kLevelBand, kRoomIdProperty, roomId);
    if (client->opJoinRandomRoom({kLobby, kPlayersPerRoom, filter})) beginJoining();
}

void NetworkLogic::opCreateChallengeRoom() {
    const relay::RoomOptions options{
        .visible = false, .maxPlayers = kPlayersPerRoom, .playerTtl = kNamedPlayerTtl};
    // The name is left empty for the relay to fill in; enterRoom() copies it from the client once
    // the room exists.
    if (client->opCreateRoom({}, options)) beginJoining();
}

// A name made of the players' ids would let anybody who knows them take the room first.
void NetworkLogic::opJoinRoom(const std::string& roomName) {
    if (client->opJoinRoom(roomName)) beginJoining();
}

void NetworkLogic::beginJoining() {
    // Events left over from the previous room would otherwise be taken for events of the new one.
    eventQueue.clear();
    stateAccessor.setState(State::Joining);
}

void NetworkLogic::rejoinRoom() {
    // Asks for the seat by the saved name and number, which a refused join clears. The state does
    // not pass through Joining; onJoinRoomAnswer() sets it when the answer comes.
    if (client->opRejoinRoom(savedRoomName, savedPlayerNr)) startIndicator();
}

void NetworkLogic::leaveRoom() {
    log("leave room call sent");
    if (!client->opLeaveRoom()) return;
    startIndicator();
    // Set only once the request is under way. onLeaveRoomAnswer() then either disconnects or sets
    // LeavingFailed.
    stateAccessor.setState(State::Leaving);
}

void NetworkLogic::closetheRoom() {
    client->opCloseRoom();
}

int NetworkLogic::getNumberofPlayersInRoom() const {
    return client->room().playerCount();
}

NetworkLogic::Presence NetworkLogic::opponentPresence() const {
    for (const relay::Occupant& occupant : client->room().occupants) {
        // In a room for two, the first occupant with another number is the opponent. Our own
        // playerNr must therefore be current, or we would find ourselves.
        if (occupant.playerNr != playerNr) return occupant.present ? Presence::Present : Presence::Away;
    }
    return Presence::Gone;
}

NetworkLogic::SeatTicket NetworkLogic::seatTicket() const {
    // After a refused join or rejoin the room is empty and the number 0, so such a ticket names no
    // seat.
    return {client->server(), savedRoomName, savedPlayerNr, client->lastSeatKey()};
}

void NetworkLogic::enterRoom(int localPlayerNr) {
    // The client's room must already be the new one, so this runs only after a successful answer.
    // The saved pair is what a later rejoin asks with.
    savedRoomName = client->room().name;
    savedPlayerNr = playerNr = localPlayerNr;
    stateAccessor.setState(State::InRoom);
}

void NetworkLogic::onCreateRoomAnswer(int localPlayerNr, Error error) {
    if (error != Error::None) {
        log("fail to create room with erro %i", codeOf(error));
        return stateAccessor.setState(State::Connected);
    }
    enterRoom(localPlayerNr);
    log("Room created successfully");
}

void NetworkLogic::onJoinRoomAnswer(int localPlayerNr, Error error) {
    stopIndicator();
    if (error != Error::None) {
        // Forgets the seat, so that neither a rejoin nor a ticket refers to a room that has
        // refused us.
        savedRoomName.clear();
        savedPlayerNr = 0;
        log("fail to join room with error %i", codeOf(error));
        stateAccessor.setState(State::Connected);
        if (delegate) delegate->onErrorInRoomJoining(codeOf(error));
        return;
    }
    enterRoom(localPlayerNr);
    log("room joined successfully");
    if (delegate) delegate->onSuccessfullyRoomJoining();
}

void NetworkLogic::onJoinRandomRoomAnswer(int localPlayerNr, Error error) {
    if (error == Error::None) {
        enterRoom(localPlayerNr);
        return log("random room joined successfully");
    }
    // Must come before the new attempt below, which sets Joining; set afterwards, it would hide
    // that attempt from the screens that poll.
    stateAccessor.setState(State::Connected);
    log("random room joining error with error Code %i", codeOf(error));
    if (error != Error::NoMatchFound) return;
    // A list that changed during the search may now hold a fitting room, so it is worth another
    // look; otherwise we open a room and wait in it. The new search clears the flag, so it repeats
    // only after a further update. Both branches use matchRoomId, not the number the failed search
    // was given, so the two must agree.
    if (roomListUpdated) {
        opJoinRandomRoom(matchRoomId);
    } else {
        opCreateRoom(matchRoomId);
    }
}

void NetworkLogic::onLeaveRoomAnswer(Error error) {
    stopIndicator();
    if (error != Error::None) {
        log("leaving room error with error code %i", codeOf(error));
        // The connection stays up and the delegate is not called; a screen learns of the failure
        // from the state.
        return stateAccessor.setState(State::LeavingFailed);
    }
    log("successfully room left return");
    stateAccessor.setState(State::Connected);
    // Leaving a room also ends the connection. The state stays Connected until the disconnect is
    // answered.
    disconnect();
    log("room left successfully");
    if (delegate) delegate->onSuccessfullyLeftRoom();
}

void NetworkLogic::onRoomListUpdate() {
    log("room list is updated");
    roomListUpdated = true;
}

void NetworkLogic::onPlayerJoined(int otherPlayerNr) {
    log("player %i joined the room", otherPlayerNr);
}

void NetworkLogic::leaveRoomEventAction(int otherPlayerNr, bool isInactive) {
    log("room left with player number : %i, is active : %i", otherPlayerNr, isInactive);
    if (delegate) delegate->otherPlayerLeftRoom();
}

// --- Events ---

void NetworkLogic::sendEvent(EventCode code, const relay::Table& content, bool keepForWhoeverComesBack) {
    client->opRaiseEvent(static_cast<std::uint8_t>(code), content, keepForWhoeverComesBack);
}

// The relay stamps every event with its sender's number, so the referee's words cannot come from a player.
void NetworkLogic::customEventAction(int senderNr, std::uint8_t code, const relay::Table& content) {
    // Drops 0 and everything above 21. The unused 12 and 13 lie within the range and pass, so
    // whoever takes events must expect codes without an enumerator.
    if (EventCode{code} < EventCode::kStrikerGrabbed || EventCode{code} > EventCode::kVerdict) return;
    // Both sides must agree: a kVerdict from player 1 is dropped, and so is a kStrikerMoved from
    // the referee.
    if (isRefereeWord(EventCode{code}) != (senderNr == relay::kRefereePlayerNr)) return;
    // When the queue is full, the newest event is lost and the older ones stay. The code goes into
    // the queued copy, where codeOf() finds it again.
    if (eventQueue.size() < kMaxQueuedEvents) eventQueue.emplace_back(content).put(kEventCodeKey, code);
}

std::optional<NetworkLogic::Event> NetworkLogic::takeEvent(const std::function<bool(EventCode)>& wanted) {
    const auto found =
        std::ranges::find_if(eventQueue, [&](const relay::Table& table) { return wanted(codeOf(table)); });
    if (found == eventQueue.end()) return std::nullopt;
    // Braces evaluate from left to right, so the code is read before the table is moved away.
    Event event{codeOf(*found), std::move(*found)};
    eventQueue.erase(found);
    return event;
}

std::optional<NetworkLogic::Event> NetworkLogic::takeEvent() {
    return takeEvent([](EventCode) { return true; });
}
