#include "relay/server/RoomQuotas.h"

#include <algorithm>

namespace relay {
namespace {

// A player makes a room for each search that finds nobody, and waits a while in it. Several players may share
// an address.
constexpr double kCreationsPerMinute = 20;
constexpr int kMaxEmptyRooms = 8;
constexpr int kMaxOpenRooms = 8;
// A game searches a few times while it waits; a player searches again after each match at most.
constexpr double kSearchesPerMinute = 120;
constexpr double kSearchBurst = 40;
// A game that gives up its search just as somebody arrives may leave without a word now and then; an address
// that does it again and again is not playing.
constexpr double kStrikesToBar = 3;
constexpr double kStrikesForgivenPerMinute = 1;

}  // namespace

void RoomQuotas::Quota::restore(Milliseconds now) {
    const double minutes = std::chrono::duration<double, std::ratio<60>>(now - restoredAt).count();
    creations = std::min(creations + minutes * kCreationsPerMinute, kCreationsPerMinute);
    searches = std::min(searches + minutes * kSearchesPerMinute, kSearchBurst);
    strikes = std::max(strikes - minutes * kStrikesForgivenPerMinute, 0.0);
    restoredAt = now;
}

RoomQuotas::Quota& RoomQuotas::quotaOf(std::uint32_t address, Milliseconds now) {
    const Quota fresh{.creations = kCreationsPerMinute, .searches = kSearchBurst, .restoredAt = now};
    Quota& quota = quotas.try_emplace(address, fresh).first->second;
    quota.restore(now);
    return quota;
}

bool RoomQuotas::allowCreation(std::uint32_t address, Milliseconds now) {
    Quota& quota = quotaOf(address, now);
    if (quota.creations < 1 || quota.emptyRooms >= kMaxEmptyRooms || quota.openRooms >= kMaxOpenRooms) {
        return false;
    }
    quota.creations -= 1;
    return true;
}

bool RoomQuotas::allowSearch(std::uint32_t address, Milliseconds now) {
    Quota& quota = quotaOf(address, now);
    if (quota.searches < 1) return false;
    quota.searches -= 1;
    return true;
}

void RoomQuotas::countEmptyRoom(std::uint32_t address, int change) {
    quotas[address].emptyRooms += change;
}

void RoomQuotas::countOpenRoom(std::uint32_t address, int change) {
    quotas[address].openRooms += change;
}

void RoomQuotas::strike(std::uint32_t address, Milliseconds now) {
    quotaOf(address, now).strikes += 1;
}

bool RoomQuotas::isBarred(std::uint32_t address, Milliseconds now) {
    const auto quota = quotas.find(address);
    if (quota == quotas.end()) return false;
    quota->second.restore(now);
    return quota->second.strikes >= kStrikesToBar;
}

void RoomQuotas::tidy(Milliseconds now) {
    for (auto next = quotas.begin(); next != quotas.end();) {
        Quota& quota = next->second;
        quota.restore(now);
        const bool isIdle = quota.emptyRooms == 0 && quota.openRooms == 0 && quota.strikes == 0 &&
                            quota.creations >= kCreationsPerMinute && quota.searches >= kSearchBurst;
        next = isIdle ? quotas.erase(next) : ++next;
    }
}

}  // namespace relay
