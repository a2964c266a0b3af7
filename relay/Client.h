#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "relay/Clock.h"
#include "relay/Listener.h"
#include "relay/Room.h"
#include "relay/wire/Address.h"
#include "relay/wire/Messages.h"

namespace relay {

class Transport;

struct ClientConfig {
    std::string server;  // "host" or "host:port": the one that is asked for the regions
    std::string appId;
    std::string appVersion;  // only players of the same application and version meet
    std::string userName;
    Clock clock = steadyTime;
    std::string localAddress;  // a dotted address of this machine to send from; empty lets the system pick
};

// A player's connection to the relay. Nothing here blocks. An operation that returns true is answered exactly
// once through the listener, unless the connection ends first; one that returns false does not suit the
// client's present state, or exceeds what the wire format carries, and has done nothing.
class Client {
public:
    Client(Listener& listener, ClientConfig config);
    ~Client();

    // Takes effect at the next connect.
    void setServer(std::string server) { config.server = std::move(server); }

    bool connect();
    bool selectRegion(const std::string& name);
    // Delivers what was sent before it. Always answered, also when there was no connection.
    void disconnect();

    // Does the network work and calls the listener. Without it for kSilenceLimit, the connection is lost.
    void service();

    // When the name is taken the room gets a suffix; an empty one has the server pick a name that nobody can
    // guess, for a room that only those told its name can find. See room().
    bool opCreateRoom(const std::string& name, const RoomOptions& options);
    // Takes the room that has waited longest.
    bool opJoinRandomRoom(const RoomSearch& search);
    bool opJoinRoom(const std::string& name,
                    const std::optional<RoomOptions>& createIfMissing = std::nullopt);
    // Returns to the seat that this client held last, which it shows to be its own without giving anything
    // away: see SeatProof.h. Answered by onJoinRoomAnswer.
    bool opRejoinRoom(const std::string& name, int playerNr);
    bool opLeaveRoom(bool willComeBack = false);
    // Asks after a seat from outside any room, without taking it. Answered by onLookUpAnswer.
    bool opLookUpSeat(const std::string& name, int playerNr, const SeatKey& key);

    // Not answered. An event reaches the other players who are present, once and in order. A kept one also
    // reaches, on rejoining, a player who was away: see RaiseKeptEvent.
    bool opRaiseEvent(std::uint8_t code, const Table& content, bool keep = false);
    // Not answered. Nobody new can join afterwards; a kept seat can still be rejoined.
    bool opCloseRoom();

    // Empty outside a room.
    const RoomView& room() const { return joinedRoom; }
    // The server of the present connection, which a redirect may have changed.
    const std::string& server() const { return dialled; }
    // The secret that shows the seat taken last to be ours, for a look-up from another client. It never
    // leaves this machine.
    const SeatKey& lastSeatKey() const { return seatKey; }

private:
    enum class Phase {
        Disconnected,
        Resolving,
        Opening,
        Greeting,
        ChoosingRegion,
        RegionChosen,
        Connected,
        AwaitingSeat,
        LookingUp,
        InRoom,
        Leaving,
        Disconnecting,
    };
    using SeatCallback = void (Listener::*)(int, Error);

    void dial(const std::string& server);
    void openTransport();
    void enterRegion();
    void serviceTransport();
    bool isHandshaking() const { return phase > Phase::Disconnected && phase < Phase::Connected; }
    // Ends the connection and gives the listener whichever answer it is waiting for.
    void finish(Error reason);

    bool send(Phase required, const ClientMessage& message, Phase next);
    // A rejoin signs the challenge of the connection that carries it.
    ClientMessage signedForThisConnection(ClientMessage request) const;
    bool requestSeat(const ClientMessage& request, SeatCallback callback);

    // Each returns false for a message that is out of place.
    bool receive(const std::vector<std::uint8_t>& packet);
    bool handle(const Welcome& message);
    bool handle(const SeatAnswer& message);
    bool handle(const LeftRoom& message);
    bool handle(const RoomListUpdated& message);
    bool handle(const PlayerJoined& message);
    bool handle(const PlayerLeft& message);
    bool handle(const ForwardedEvent& message);
    bool handle(const Redirect& message);
    bool handle(const SeatRecord& message);
    bool isSeated() const { return phase == Phase::InRoom || phase == Phase::Leaving; }
    void removeOccupant(int playerNr);

    Listener& listener;
    ClientConfig config;
    Phase phase = Phase::Disconnected;

    std::future<std::optional<Address>> resolution;
    std::unique_ptr<Transport> transport;
    std::uint64_t connection = 0;
    Milliseconds handshakeDeadline{0};
    int handshakeTriesLeft = 0;

    std::vector<Region> regions;
    std::optional<Region> chosenRegion;

    SeatCallback seatCallback = nullptr;
    std::optional<ClientMessage> seatRequest;  // the last way into a room that was asked for
    // What to ask the server that a redirect leads to, once connected; and how many more redirects to follow.
    std::optional<ClientMessage> afterRedirect;
    int redirectsLeft = 0;
    std::string dialled;
    // The secret whose lock the present connection showed, and so holds the seats that it takes; one for each
    // connect, and kept while a redirect is followed.
    SeatKey connectionKey{};
    Challenge challenge{};
    SeatKey seatKey{};
    RoomView joinedRoom;
    std::vector<ForwardedEvent> lookedUp;
};

}  // namespace relay
