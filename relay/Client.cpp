/*
 * Drives a player's connection as a state machine: phase decides which operations and server
 * messages are acceptable, and service() moves it along. connect() resolves and dials, the
 * greeting brings the regions, and the chosen one may lead to a second server before the client
 * counts as connected. Seat requests go through requestSeat(), which remembers them so that a
 * redirect can repeat them elsewhere. A handle() overload that returns false ends the connection
 * through finish(). Phase changes come before the listener is called, as a callback may start the
 * next operation at once.
 */
#include "relay/Client.h"

#include <algorithm>
#include <utility>

#include "relay/wire/Codec.h"
#include "relay/wire/Transport.h"

namespace relay {
namespace {

// The servers of a region send a player on once, to the server that holds the room; more is a loop.
constexpr int kMaxRedirects = 2;
// On a lossy line the server may never learn that its half of the handshake arrived, and then gives the
// half-open connection up while we wait for its greeting. A new connection starts that afresh.
constexpr int kHandshakeTries = 2;
// A room keeps fewer; a server that sends more is not one.
constexpr std::size_t kMaxLookedUp = 64;

}  // namespace

Client::Client(Listener& listener, ClientConfig config) : listener(listener), config(std::move(config)) {}

// Defined here, where Transport is complete: the header only declares it, and unique_ptr needs the
// full type to delete it.
Client::~Client() = default;

bool Client::connect() {
    if (phase != Phase::Disconnected) return false;
    chosenRegion.reset();
    // The dial below is the first try, so one of the two remains. It is shared by every server
    // dialled until the next connect, redirects included.
    handshakeTriesLeft = kHandshakeTries - 1;
    connectionKey = newSeatKey();
    dial(config.server);
    return true;
}

bool Client::selectRegion(const std::string& name) {
    const auto region = std::ranges::find(regions, name, &Region::name);
    if (phase != Phase::ChoosingRegion || region == regions.end()) return false;
    // A copy, because the greeting of the region's own server empties the server field, while
    // regions stays as it was listed.
    chosenRegion = *region;
    phase = Phase::RegionChosen;
    return true;
}

void Client::disconnect() {
    // A handshake is dropped at once, and service() gives the answer when it finds no transport.
    // An established connection is asked to close instead, and the answer follows its Closed
    // event.
    if (isHandshaking()) transport.reset();
    if (transport) transport->close(connection);
    joinedRoom = {};
    phase = Phase::Disconnecting;
}

void Client::service() {
    // Waiting for zero only polls. The future can be read just once; openTransport() leaves
    // Resolving, so it is not touched again until dial() replaces it.
    if (phase == Phase::Resolving && resolution.wait_for(Milliseconds(0)) == std::future_status::ready) {
        openTransport();
    }
    if (transport) serviceTransport();
    // Comes after the events, so a region chosen inside onAvailableRegions is entered in this same
    // call.
    if (phase == Phase::RegionChosen) enterRegion();
    if (phase == Phase::Disconnecting && !transport) finish(Error::None);
    // The deadline covers ChoosingRegion too: a listener that has not chosen in time sees the
    // server dialled again, or the attempt given up.
    if (isHandshaking() && config.clock() >= handshakeDeadline) {
        // Only a connection that got past name resolution is tried again; a name still pending at
        // the deadline ends in Unreachable.
        if (handshakeTriesLeft-- > 0 && phase > Phase::Resolving) return dial(dialled);
        finish(Error::Unreachable);
    }
}

bool Client::opCreateRoom(const std::string& name, const RoomOptions& options) {
    return requestSeat(CreateRoom{name, options}, &Listener::onCreateRoomAnswer);
}

bool Client::opJoinRandomRoom(const RoomSearch& search) {
    return requestSeat(JoinRandomRoom{search}, &Listener::onJoinRandomRoomAnswer);
}

bool Client::opJoinRoom(const std::string& name, const std::optional<RoomOptions>& createIfMissing) {
    return requestSeat(JoinRoom{name, createIfMissing.has_value(), createIfMissing.value_or(RoomOptions{})},
                       &Listener::onJoinRoomAnswer);
}

bool Client::opRejoinRoom(const std::string& name, int playerNr) {
    return requestSeat(RejoinRoom{name, playerNr}, &Listener::onJoinRoomAnswer);
}

bool Client::opLeaveRoom(bool willComeBack) {
    return send(Phase::InRoom, LeaveRoom{willComeBack}, Phase::Leaving);
}

bool Client::opLookUpSeat(const std::string& name, int playerNr, const SeatKey& key) {
    lookedUp.clear();
    // The proof joins the caller's key with this connection's challenge, so it can concern a seat
    // that another client took.
    const LookUpSeat request{name, playerNr, prove(key, challenge, name, playerNr)};
    return send(Phase::Connected, request, Phase::LookingUp);
}

bool Client::opRaiseEvent(std::uint8_t code, const Table& content, bool keep) {
    if (keep) return send(Phase::InRoom, RaiseKeptEvent{code, content}, Phase::InRoom);
    return send(Phase::InRoom, RaiseEvent{code, content}, Phase::InRoom);
}

bool Client::opCloseRoom() {
    return send(Phase::InRoom, CloseRoom{}, Phase::InRoom);
}

// Each connection gets a socket of its own, so no late datagram of an earlier one can confuse it.
void Client::dial(const std::string& server) {
    transport.reset();
    dialled = server;
    resolution = resolveLater(server);
    handshakeDeadline = config.clock() + kSilenceLimit;
    phase = Phase::Resolving;
}

void Client::openTransport() {
    const std::optional<Address> address = resolution.get();
    const bool anyLocal = config.localAddress.empty();
    // A configured local address that does not resolve fails the attempt, instead of letting the
    // system pick another.
    const std::optional<Address> from = anyLocal ? std::nullopt : resolve(config.localAddress, 0);
    if (address && (anyLocal || from)) transport = Transport::connect(*address, config.clock, from);
    phase = Phase::Opening;
    if (!transport) finish(Error::Unreachable);
}

void Client::enterRegion() {
    // An empty server means the one already connected. Otherwise this method runs twice: it dials
    // now, the new server's greeting empties the field and goes back to RegionChosen, and the
    // second pass completes the connect.
    if (!chosenRegion->server.empty()) return dial(chosenRegion->server);
    phase = Phase::Connected;
    listener.onConnectAnswer(Error::None);
}

void Client::serviceTransport() {
    for (const Transport::Event& event : transport->service()) {
        // A redirect also gets here, as dial() drops the transport; the remaining events then
        // belong to a connection that is gone.
        if (!transport) return;  // the listener has given this connection up
        switch (event.kind) {
            case Transport::Event::Kind::Opened: {
                connection = event.connection;
                // The server gives the greeting its time from here, and so do we.
                handshakeDeadline = config.clock() + kSilenceLimit;
                const Hello hello{kProtocolVersion, config.appId, config.appVersion, config.userName,
                                  lockOf(connectionKey)};
                if (!send(Phase::Opening, hello, Phase::Greeting)) return finish(Error::ProtocolViolation);
                break;
            }
            case Transport::Event::Kind::Received:
                if (!receive(event.packet)) return finish(Error::ProtocolViolation);
                break;
            case Transport::Event::Kind::Closed:
                return finish(phase == Phase::Opening ? Error::Unreachable : event.reason);
        }
    }
}

void Client::finish(Error reason) {
    // A redirect is followed over a new connection, but the player sees it as the one that was there.
    const bool wasRedirected = std::exchange(afterRedirect, std::nullopt).has_value();
    // Read before the next line resets phase. Phase and transport are both cleared before the
    // callback, so the listener may call connect() from inside it.
    const bool wasHandshaking = isHandshaking() && !wasRedirected;
    const Phase before = std::exchange(phase, Phase::Disconnected);
    transport.reset();
    joinedRoom = {};
    if (before == Phase::Disconnecting) {
        listener.onDisconnectAnswer();
    } else if (wasHandshaking) {
        listener.onConnectAnswer(reason);
    } else {
        listener.onConnectionError(reason);
    }
}

bool Client::send(Phase required, const ClientMessage& message, Phase next) {
    // A wrong phase and a message that cannot be encoded both end up as no packet, and phase stays
    // as it was. The phases that callers require all come with a transport, so the pointer is set
    // below.
    const std::optional<Bytes> packet = phase == required ? encode(message) : std::nullopt;
    if (!packet) return false;
    transport->send(connection, *packet);
    transport->flush();
    phase = next;
    return true;
}

ClientMessage Client::signedForThisConnection(ClientMessage request) const {
    if (auto* rejoin = std::get_if<RejoinRoom>(&request)) {
        // Proven with seatKey, the secret that took the seat, and not with the present
        // connectionKey.
        rejoin->proof = prove(seatKey, challenge, rejoin->name, rejoin->playerNr);
    }
    return request;
}

bool Client::requestSeat(const ClientMessage& request, SeatCallback callback) {
    if (!send(Phase::Connected, signedForThisConnection(request), Phase::AwaitingSeat)) return false;
    seatCallback = callback;
    // Kept without its proof: the server that a redirect leads to sends its own challenge, and the
    // request is signed afresh for that.
    seatRequest = request;
    redirectsLeft = kMaxRedirects;
    return true;
}

bool Client::receive(const Bytes& packet) {
    if (phase == Phase::Disconnecting) return true;
    const std::optional<ServerMessage> message = decodeServerMessage(packet);
    // An undecodable packet fails just like a misplaced message.
    return message && std::visit([this](const auto& content) { return handle(content); }, *message);
}

bool Client::handle(const Welcome& message) {
    if (phase != Phase::Greeting || message.regions.empty()) return false;
    challenge = message.challenge;
    // Tested before chosenRegion, which stays set after connecting: a redirected client would
    // otherwise be announced as connected again, and its request never sent.
    if (afterRedirect) {
        phase = Phase::Connected;
        const ClientMessage request = signedForThisConnection(*std::exchange(afterRedirect, std::nullopt));
        return send(Phase::Connected, request, Phase::AwaitingSeat);
    }
    if (chosenRegion) {
        // This is the chosen region's own server.
        chosenRegion->server.clear();
        phase = Phase::RegionChosen;
        return true;
    }
    regions = message.regions;
    std::vector<std::string> names;
    std::vector<std::string> servers;
    for (const Region& region : regions) {
        names.push_back(region.name);
        servers.push_back(region.server);
    }
    phase = Phase::ChoosingRegion;
    listener.onAvailableRegions(names, servers);
    return true;
}

bool Client::handle(const SeatAnswer& message) {
    if (phase != Phase::AwaitingSeat) return false;
    if (message.error == Error::None) {
        // A rejoined seat stays with the secret that took it.
        if (!std::holds_alternative<RejoinRoom>(*seatRequest)) seatKey = connectionKey;
        joinedRoom = message.room;
        phase = Phase::InRoom;
    } else {
        phase = Phase::Connected;
    }
    (listener.*seatCallback)(message.playerNr, message.error);
    return true;
}

bool Client::handle(const LeftRoom&) {
    if (phase != Phase::Leaving) return false;
    joinedRoom = {};
    phase = Phase::Connected;
    listener.onLeaveRoomAnswer(Error::None);
    return true;
}

bool Client::handle(const RoomListUpdated&) {
    // The notice can cross a request that is already on its way, so it is also accepted while a
    // seat is awaited.
    if (phase != Phase::Connected && phase != Phase::AwaitingSeat) return false;
    listener.onRoomListUpdate();
    return true;
}

bool Client::handle(const PlayerJoined& message) {
    if (!isSeated()) return false;
    // Removing first keeps one entry per player: with {1, true} and {2, false}, the return of
    // player 2 gives {1, true} and {2, true}, not a third entry.
    removeOccupant(message.playerNr);
    joinedRoom.occupants.push_back({message.playerNr, true});
    listener.onPlayerJoined(message.playerNr);
    return true;
}

bool Client::handle(const PlayerLeft& message) {
    // Leaving counts as seated, since the room's messages may still arrive until the server
    // confirms the departure.
    if (!isSeated()) return false;
    removeOccupant(message.playerNr);
    if (message.isInactive) joinedRoom.occupants.push_back({message.playerNr, false});
    listener.leaveRoomEventAction(message.playerNr, message.isInactive);
    return true;
}

bool Client::handle(const ForwardedEvent& message) {
    // These are the kept events of a look-up, held until the SeatRecord that ends it. A 65th falls
    // through to the seated test, fails it and ends the connection.
    if (phase == Phase::LookingUp && lookedUp.size() < kMaxLookedUp) {
        lookedUp.push_back(message);
        return true;
    }
    if (!isSeated()) return false;
    listener.customEventAction(message.playerNr, message.code, message.content);
    return true;
}

bool Client::handle(const Redirect& message) {
    // Counting from 2, the first redirect leaves 1 and the second 0; the third finds 0 and is
    // refused.
    if (phase != Phase::AwaitingSeat || redirectsLeft-- == 0) return false;
    // A seat set aside is claimed with the server's ticket; otherwise the original request is
    // asked again.
    afterRedirect = message.seatSetAside ? ClaimSeat{message.roomName, message.ticket} : *seatRequest;
    dial(message.server);
    return true;
}

bool Client::handle(const SeatRecord& message) {
    if (phase != Phase::LookingUp) return false;
    phase = Phase::Connected;
    // The exchange leaves the list empty before the call, so the listener can start another
    // look-up straight away.
    listener.onLookUpAnswer(message.error, std::exchange(lookedUp, {}));
    return true;
}

void Client::removeOccupant(int playerNr) {
    std::erase_if(joinedRoom.occupants,
                  [&](const Occupant& occupant) { return occupant.playerNr == playerNr; });
}

}  // namespace relay
