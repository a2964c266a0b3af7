#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "relay/Clock.h"

namespace relay {

// The number under which the referee's words reach the players of a room. No player is ever given it, so an
// event that carries it was written by the relay.
inline constexpr int kRefereePlayerNr = 0;

using RoomProperties = std::map<std::string, int>;

struct RoomOptions {
    bool visible = true;  // random joins may find it
    bool open = true;
    std::uint8_t maxPlayers = 2;
    RoomProperties properties;
    std::vector<std::string> propertiesListedInLobby;  // the only ones that a filter sees
    std::string lobbyName;
    Milliseconds playerTtl{0};     // how long a lost player's seat is kept
    Milliseconds emptyRoomTtl{0};  // how long the room is kept with nobody present
};

struct RoomSearch {
    std::string lobbyName;
    std::uint8_t maxPlayers = 2;
    std::string filter;  // comparisons joined by AND, as in "C0 > 1 AND C1 = 4"
};

struct Occupant {
    int playerNr = 0;
    bool present = true;  // false while the seat is kept for a player who may come back
};

// A room as its players see it.
struct RoomView {
    int playerCount() const {
        return static_cast<int>(std::count_if(occupants.begin(), occupants.end(),
                                              [](const Occupant& occupant) { return occupant.present; }));
    }

    std::string name;
    std::vector<Occupant> occupants;
};

}  // namespace relay
