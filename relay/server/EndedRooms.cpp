/*
 * Three containers describe the same records: a map, a queue of keys in the order they were kept,
 * and a count for each creating address, so keep and drop change all three together. Lifetimes are
 * equal, which lets expire stop at the first key in the queue that has not lapsed. Until expire
 * runs, find and keepEvent check the time themselves.
 */
#include "relay/server/EndedRooms.h"

#include <algorithm>

namespace relay {

void EndedRooms::keep(const RoomKey& key, Record record, Milliseconds now) {
    forget(key);
    const auto sameCreator = [&](const RoomKey& entry) {
        return records.at(entry).creatorAddress == record.creatorAddress;
    };
    // With 16 records from this address, its oldest goes first, which also frees a place under the
    // total. The key's own old record is already gone and does not count.
    if (perAddress[record.creatorAddress] >= kMaxPerAddress)
        drop(std::ranges::find_if(oldestFirst, sameCreator));
    if (records.size() >= kMaxRecords) drop(oldestFirst.begin());
    record.keptUntil = now + kLifetime;
    ++perAddress[record.creatorAddress];
    records.insert_or_assign(key, std::move(record));
    oldestFirst.push_back(key);
}

const EndedRooms::Record* EndedRooms::find(const RoomKey& key, Milliseconds now) const {
    const auto record = records.find(key);
    if (record == records.end() || now >= record->second.keptUntil) return nullptr;
    return &record->second;
}

void EndedRooms::keepEvent(const RoomKey& key, const ForwardedEvent& event, std::size_t size,
                           Milliseconds now) {
    const auto record = records.find(key);
    if (record != records.end() && now < record->second.keptUntil) record->second.cache.keep(event, size);
}

void EndedRooms::expire(Milliseconds now) {
    while (!oldestFirst.empty() && now >= records.at(oldestFirst.front()).keptUntil) {
        drop(oldestFirst.begin());
    }
}

void EndedRooms::forget(const RoomKey& key) {
    if (!records.contains(key)) return;
    drop(std::ranges::find(oldestFirst, key));
}

void EndedRooms::drop(const std::deque<RoomKey>::iterator& entry) {
    const auto record = records.find(*entry);
    if (--perAddress[record->second.creatorAddress] == 0) perAddress.erase(record->second.creatorAddress);
    records.erase(record);
    oldestFirst.erase(entry);
}

}  // namespace relay
