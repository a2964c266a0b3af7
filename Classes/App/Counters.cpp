#include "App/Counters.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "App/Commons.h"
#include "App/JsonFields.h"
#include "App/RecordJournal.h"
#include "App/RecordSync.h"
#include "App/SHUtils.h"
#include "App/UnconfirmedPurchases.h"
#include "engine/platform/Settings.h"

namespace counters {
namespace {

int toCount(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX));
}

void record(RecordJournal::Change change) {
    if (!SHUtils::isCurrentUserLogedin()) return;
    RecordJournal(SHUtils::getCurrentUserObjID()).append(std::move(change));
    RecordSync::instance().send();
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

void restore(const engine::Dictionary& user) {
    const std::string objectId = SHUtils::getCurrentUserObjID();
    std::map<std::string, std::int64_t> values;
    for (const char* key : kKeys) {
        values[key] = json::intField(&user, key);
    }
    RecordJournal journal(objectId);
    for (const auto& [key, value] : journal.applyOnTop(user, std::move(values))) {
        engine::settings().setInt(key, toCount(value));
    }
    for (const RecordJournal::Change& change : journal.pending()) {
        if (change.op == RecordJournal::Op::Text) engine::settings().setString(change.key, change.text);
    }
    // Packs bought before there was a journal for every counter.
    for (const char* key : kKeys) {
        if (const std::int64_t missing = UnconfirmedPurchases(objectId, key).takeMissingFrom(get(key)))
            add(key, missing);
    }
    RecordSync::instance().resume(true);
}

void adopt(std::string_view key, std::int64_t value) {
    engine::settings().setInt(key, toCount(value));
}

}  // namespace counters
