#pragma once

#include <cstdint>

namespace relay {

// The values travel on the wire.
enum class Error : std::uint16_t {
    None = 0,

    // Why a connection ended, or never began.
    Unreachable = 1,
    TimedOut = 2,
    ClosedByPeer = 3,
    WrongApplication = 4,
    ProtocolViolation = 5,
    Flooding = 6,
    SeatTakenOver = 7,  // the same client has rejoined over another connection

    // Why a request was refused.
    RoomNotFound = 100,
    RoomClosed = 101,
    RoomFull = 102,
    NotYourSeat = 103,
    InvalidFilter = 104,
    TooManyRooms = 105,
    SearchAgain = 106,  // a room that the failed search would have found has appeared since
    RoomEnded = 107,    // the room is over; for a while LookUpSeat still tells what it kept
    NoMatchFound = 32760,
};

}  // namespace relay
