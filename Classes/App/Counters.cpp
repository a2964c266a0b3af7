#include "App/Counters.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "App/Commons.h"
#include "App/JsonFields.h"
#include "App/RecordJournal.h"
#include "App/RecordRequest.h"
#include "App/RecordSync.h"
#include "App/SHUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace counters {
namespace {

/// For each of the account's profiles, the number of the last of its requests that the backend has made.
constexpr char kAppliedChangesField[] = "applied_changes";

int toCount(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX));
}

// The backend would take the record back from a change that no request asks for.
void record(RecordJournal::Change change) {
    if (RecordRequest* request = RecordRequest::current()) return request->expect(std::move(change));
    if (SHUtils::isCurrentUserLogedin())
        engine::logError("%s changed on this device alone", change.key.c_str());
}

}  // namespace

int get(std::string_view key) {
    return std::max(engine::settings().getInt(key), 0);
}

int set(std::string_view key, std::int64_t value) {
    engine::settings().setInt(key, toCount(value));
    record({.key = std::string(key), .op = RecordJournal::Op::Set, .amount = get(key)});
    return get(key);
}

// The journal keeps the difference that was made, so that another device's additions on the backend stay.
int add(std::string_view key, std::int64_t amount) {
    const int before = get(key);
    engine::settings().setInt(key, toCount(before + std::clamp<std::int64_t>(amount, -INT_MAX, INT_MAX)));
    if (get(key) != before) record({.key = std::string(key), .amount = std::int64_t{get(key)} - before});
    return get(key);
}

bool spend(std::string_view key, int price) {
    if (price < 0 || get(key) < price) return false;
    add(key, -price);
    return true;
}

void setText(std::string_view key, const std::string& text) {
    engine::settings().setString(key, text);
    record({.key = std::string(key), .op = RecordJournal::Op::Text, .text = text});
}

bool isCounter(std::string_view key) {
    return std::ranges::find(kKeys, key) != std::end(kKeys);
}

bool isSound(double value) {
    return std::isfinite(value) && value == std::trunc(value) && value >= INT_MIN && value <= INT_MAX;
}

// The record says up to which request of this profile it holds already: one whose answer was lost is in it.
void restore(const engine::Dictionary& user) {
    const RecordJournal journal(SHUtils::getCurrentUserObjID());
    const int applied =
        json::intField(json::objectField(&user, kAppliedChangesField), RecordJournal::profileId());
    for (const char* key : kKeys) {
        engine::settings().setInt(key, toCount(journal.replayOnto(key, json::intField(&user, key), applied)));
    }
    for (const RecordJournal::Request& request : journal.pending()) {
        if (request.number <= applied) continue;
        for (const RecordJournal::Change& change : request.effects) {
            if (change.op == RecordJournal::Op::Text) engine::settings().setString(change.key, change.text);
        }
    }
    RecordSync::instance().resume();
}

void adopt(std::string_view key, std::int64_t value) {
    engine::settings().setInt(key, toCount(value));
}

}  // namespace counters
