/*
 * Appends events at the back and evicts from the front, so replays run in arrival order.
 */
#include "relay/server/RoomCache.h"

namespace relay {

void RoomCache::keep(ForwardedEvent event, std::size_t size) {
    // Let in, an oversized event would make the loop below evict everything, itself included.
    if (size > kMaxBytes) return;
    events.push_back({std::move(event), size});
    bytes += size;
    // One large event may push out several small ones.
    while (events.size() > kMaxEvents || bytes > kMaxBytes) {
        bytes -= events.front().size;
        events.pop_front();
    }
}

void RoomCache::replayFor(int playerNr, const std::function<void(const ForwardedEvent&)>& deliver) const {
    for (const Kept& kept : events) {
        if (kept.event.playerNr != playerNr) deliver(kept.event);
    }
}

void RoomCache::replayAll(const std::function<void(const ForwardedEvent&)>& deliver) const {
    for (const Kept& kept : events) {
        deliver(kept.event);
    }
}

}  // namespace relay
