#include "relay/server/RoomQuotas.h"

#include <algorithm>

namespace relay {
namespace {

// A player makes a room for each search that finds nobody, and waits a while in it. Several players may share
// an address.
constexpr double kCreationsPerMinute = 20;
constexpr int kMaxEmptyRooms = 8;

}  // namespace

void RoomQuotas::Quota::restore(Milliseconds now) {
    const double minutes = std::chrono::duration<double, std::ratio<60>>(now - restoredAt).count();
    creations = std::min(creations + minutes * kCreationsPerMinute, kCreationsPerMinute);
    restoredAt = now;
}

bool RoomQuotas::allowCreation(std::uint32_t address, Milliseconds now) {
    const auto [entry, isNew] =
        quotas.try_emplace(address, Quota{.creations = kCreationsPerMinute, .restoredAt = now});
    Quota& quota = entry->second;
    quota.restore(now);
    if (quota.creations < 1 || quota.emptyRooms >= kMaxEmptyRooms) return false;
    quota.creations -= 1;
    return true;
}

void RoomQuotas::countEmptyRoom(std::uint32_t address, int change) {
    quotas[address].emptyRooms += change;
}

void RoomQuotas::tidy(Milliseconds now) {
    for (auto next = quotas.begin(); next != quotas.end();) {
        Quota& quota = next->second;
        quota.restore(now);
        next = quota.emptyRooms == 0 && quota.creations >= kCreationsPerMinute ? quotas.erase(next) : ++next;
    }
}

}  // namespace relay
