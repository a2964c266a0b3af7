#pragma once

#include <cstdint>
#include <unordered_map>

#include "relay/Clock.h"

namespace relay {

// Bounds what the rooms created from one address can take of the table: a few new ones a minute, and a few
// kept with nobody in them. Addresses, not connections, because connecting again costs a sender nothing.
class RoomQuotas {
public:
    // Counts the creation when the address may make another room.
    bool allowCreation(std::uint32_t address, Milliseconds now);
    // One of the address's rooms has begun (+1) or stopped (-1) being kept with nobody present.
    void countEmptyRoom(std::uint32_t address, int change);
    // Forgets the addresses that have nothing left to count.
    void tidy(Milliseconds now);

private:
    struct Quota {
        void restore(Milliseconds now);

        double creations = 0;  // still allowed now
        Milliseconds restoredAt{0};
        int emptyRooms = 0;
    };

    std::unordered_map<std::uint32_t, Quota> quotas;
};

}  // namespace relay
