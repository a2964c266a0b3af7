#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "relay/Error.h"
#include "relay/Room.h"
#include "relay/SeatProof.h"
#include "relay/Table.h"

namespace relay {

inline constexpr std::uint8_t kProtocolVersion = 2;

// Good once, for the seat that a process of the region has set aside.
using Ticket = std::array<std::uint8_t, 16>;

struct Region {
    std::string name;
    std::string server;  // "host:port", or empty for the server that sends the list
};

// From the client.

struct Hello {
    std::uint8_t protocolVersion = kProtocolVersion;
    std::string appId;
    std::string appVersion;
    std::string userName;
    SeatLock lock{};  // holds every seat that this connection takes
};

struct CreateRoom {
    std::string name;  // empty: the server names it, with a name that nobody can guess
    RoomOptions options;
};

struct JoinRandomRoom {
    RoomSearch search;
};

struct JoinRoom {
    std::string name;
    bool createIfMissing = false;
    RoomOptions options;
};

// Shows, from a new connection, that the seat is ours: see SeatProof.h.
struct RejoinRoom {
    std::string name;
    int playerNr = 0;
    SeatProof proof{};
};

struct LeaveRoom {
    bool willComeBack = false;
};

struct CloseRoom {};

struct RaiseEvent {
    std::uint8_t code = 0;
    Table content;
};

// A RaiseEvent that the room also keeps for whoever comes back: a player who rejoins a seat gets what the
// others have kept, in order, before anything new.
struct RaiseKeptEvent {
    std::uint8_t code = 0;
    Table content;
};

// Takes the seat that another server of the region has set aside, after a Redirect.
struct ClaimSeat {
    std::string name;
    Ticket ticket{};
};

// Asks, from outside any room, what the room of a seat has kept, without taking the seat or changing
// anything in the room. It is answered for a live room, and for a while after the room has ended.
struct LookUpSeat {
    std::string name;
    int playerNr = 0;
    SeatProof proof{};
};

// From the server.

struct Welcome {
    std::vector<Region> regions;
    Challenge challenge{};  // what this connection's proofs sign
};

// The answer to each of the four ways into a room.
struct SeatAnswer {
    Error error = Error::None;
    int playerNr = 0;
    RoomView room;
};

struct LeftRoom {};

struct RoomListUpdated {};

struct PlayerJoined {
    int playerNr = 0;
};

struct PlayerLeft {
    int playerNr = 0;
    bool isInactive = false;
};

struct ForwardedEvent {
    int playerNr = 0;
    std::uint8_t code = 0;
    Table content;
};

// The answer to a way into a room that lives on another server of the region: connect there and ask again,
// or, when a seat has been set aside there, take it with ClaimSeat.
struct Redirect {
    std::string server;  // "host:port"
    std::string roomName;
    bool seatSetAside = false;
    Ticket ticket{};
};

// The end of the answer to a LookUpSeat, after what the room kept from every player, oldest first, as
// ForwardedEvents: None while the room lives, RoomEnded, RoomNotFound or NotYourSeat.
struct SeatRecord {
    Error error = Error::None;
};

// Between a relay and its referee, which follows every room of the relay and rules on its matches. The relay
// knows nothing of what the events mean: it tells the referee who sits where and what each of them raises,
// with the times of its own clock, and raises what the referee answers.

// Where a seat stood when something happened in its room.
struct SeatPresence {
    int playerNr = 0;
    bool present = true;
    Milliseconds awaySince{0};  // while it is away, by the relay's clock
};

// A room's seats and properties, sent when the room is created, whenever a seat is taken, goes away, comes
// back or is given up, and when the room ends. Each one replaces what the referee knew of the room's seats.
struct TapRoom {
    struct Seat {
        int playerNr = 0;
        SeatLock lock{};
    };

    std::string application;
    std::string name;
    RoomProperties properties;
    std::vector<Seat> seats;  // every seat that is held, present or not
    std::vector<SeatPresence> presence;
    bool ended = false;
    // What follows is the room's story from the referee's last word on it, which replaces whatever the
    // referee knew of the room: the relay tells it so to a referee that it has just reached.
    bool startsHistory = false;
    // The room is one whose process has gone, and its story is what the region's record kept, with no times.
    bool fromRecord = false;
    Milliseconds at{0};
};

// An event raised in a room, or one of the referee's own that the room kept, when the relay shows the referee
// what the room keeps.
struct TapEvent {
    std::string application;
    std::string name;
    int playerNr = 0;
    std::uint8_t code = 0;
    Table content;
    bool kept = false;
    std::vector<SeatPresence> presence;  // as it stood when the event was raised
    Milliseconds at{0};
};

// The referee's word, for the relay to raise in the room as an event of kRefereePlayerNr that the room keeps.
struct RefereeWord {
    std::string application;
    std::string name;
    std::uint8_t code = 0;
    Table content;
};

// A message's place in its list is its first byte on the wire, so new ones go at the end.
using ClientMessage = std::variant<Hello, CreateRoom, JoinRandomRoom, JoinRoom, RejoinRoom, LeaveRoom,
                                   CloseRoom, RaiseEvent, RaiseKeptEvent, ClaimSeat, LookUpSeat>;
using ServerMessage = std::variant<Welcome, SeatAnswer, LeftRoom, RoomListUpdated, PlayerJoined, PlayerLeft,
                                   ForwardedEvent, Redirect, SeatRecord>;
// A relay's connection to its referee speaks these alone, so a player can send none of them.
using TapMessage = std::variant<TapRoom, TapEvent>;
using RefereeMessage = std::variant<RefereeWord>;

}  // namespace relay
