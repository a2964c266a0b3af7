#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "relay/Clock.h"
#include "relay/server/RoomCache.h"
#include "relay/wire/Messages.h"

namespace relay {

// What rooms that ended while a player was away had kept, for that player to look up when they come back:
// what was left there may be all that they can learn of how the room ended. A record lasts ten minutes, and
// there are never many: the oldest go first, and those of rooms created from one address make way for each
// other before they push out anybody else's.
class EndedRooms {
public:
    using RoomKey = std::pair<std::string, std::string>;  // application and name

    struct Record {
        std::map<int, SeatLock> awaySeats;  // by player number
        RoomCache cache;
        std::uint32_t creatorAddress = 0;
        Milliseconds keptUntil{0};
    };

    static constexpr Milliseconds kLifetime{10 * 60 * 1000};
    static constexpr std::size_t kMaxRecords = 4096;
    static constexpr std::size_t kMaxPerAddress = 16;

    // A room of the same name that ends later takes the place of this one.
    void keep(const RoomKey& key, Record record, Milliseconds now);
    // Null when there is none, or it is over.
    const Record* find(const RoomKey& key, Milliseconds now) const;
    // Adds an event to the record of a room, if there is one.
    void keepEvent(const RoomKey& key, const ForwardedEvent& event, std::size_t size, Milliseconds now);
    void expire(Milliseconds now);
    // A new room under an old name starts afresh.
    void forget(const RoomKey& key);
    std::size_t count() const { return records.size(); }

private:
    void drop(const std::deque<RoomKey>::iterator& entry);

    std::map<RoomKey, Record> records;
    std::deque<RoomKey> oldestFirst;
    std::map<std::uint32_t, std::size_t> perAddress;
};

}  // namespace relay
