#pragma once

#include <cstddef>
#include <deque>
#include <functional>

#include "relay/wire/Messages.h"

namespace relay {

// What the players of one room have asked it to keep for whoever comes back. Only the newest events are
// kept, bounded in number and in bytes, so a room can never hold much. Their content is never read.
class RoomCache {
public:
    static constexpr std::size_t kMaxEvents = 32;
    static constexpr std::size_t kMaxBytes = 8 << 10;

    // `size` is what the event costs on the wire.
    void keep(ForwardedEvent event, std::size_t size);
    // Oldest first, what everybody but `playerNr` has kept.
    void replayFor(int playerNr, const std::function<void(const ForwardedEvent&)>& deliver) const;
    // Oldest first, what everybody has kept.
    void replayAll(const std::function<void(const ForwardedEvent&)>& deliver) const;
    bool empty() const { return events.empty(); }

private:
    struct Kept {
        ForwardedEvent event;
        std::size_t size;
    };

    std::deque<Kept> events;
    std::size_t bytes = 0;
};

}  // namespace relay
