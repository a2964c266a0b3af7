#pragma once

#include <cstdint>
#include <unordered_map>

#include "relay/Clock.h"

namespace relay {

// Bounds what one address can take of the table and of the lobby: a few new rooms a minute, a few kept with
// nobody in them, a few that wait for players at once, and a few searches a second. An address whose players
// keep others waiting in silence is barred from the lobby for a while. Addresses, not connections, because
// connecting again costs a sender nothing.
class RoomQuotas {
public:
    // Counts the creation when the address may make another room.
    bool allowCreation(std::uint32_t address, Milliseconds now);
    // Counts the search when the address may search now.
    bool allowSearch(std::uint32_t address, Milliseconds now);
    // One of the address's rooms has begun (+1) or stopped (-1) being kept with nobody present.
    void countEmptyRoom(std::uint32_t address, int change);
    // One of the address's rooms has begun (+1) or stopped (-1) waiting for players in the lobby.
    void countOpenRoom(std::uint32_t address, int change);
    // A player of this address said nothing to one who met it and did speak.
    void strike(std::uint32_t address, Milliseconds now);
    // Its rooms are kept out of the lobby, and its searches find nothing.
    bool isBarred(std::uint32_t address, Milliseconds now);
    // Forgets the addresses that have nothing left to count.
    void tidy(Milliseconds now);

private:
    struct Quota {
        void restore(Milliseconds now);

        double creations = 0;  // still allowed now
        double searches = 0;
        double strikes = 0;  // fade with time
        Milliseconds restoredAt{0};
        int emptyRooms = 0;
        int openRooms = 0;
    };

    Quota& quotaOf(std::uint32_t address, Milliseconds now);

    std::unordered_map<std::uint32_t, Quota> quotas;
};

}  // namespace relay
