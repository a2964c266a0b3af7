#include "App/Counters.h"

#include <algorithm>
#include <climits>

#include "App/Commons.h"
#include "App/SHUtils.h"
#include "App/UnconfirmedPurchases.h"
#include "engine/platform/Settings.h"

namespace counters {
namespace {

int toCount(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX));
}

UnconfirmedPurchases purchasesIn(std::string_view key) {
    return {SHUtils::getCurrentUserObjID(), key};
}

/// `paid` is how much of the balance has just been bought.
void store(std::string_view key, int balance, int paid) {
    engine::settings().setInt(key, balance);
    if (!SHUtils::isCurrentUserLogedin()) return;

    const UnconfirmedPurchases purchases = purchasesIn(key);
    if (!purchases.noteWrite(balance, paid)) return Commons::updateDataBaseValue(key, balance);
    Commons::updateDataBaseValue(key, balance, [purchases, balance] { purchases.confirm(balance); });
}

}  // namespace

int get(std::string_view key) {
    return std::max(engine::settings().getInt(key), 0);
}

int set(std::string_view key, std::int64_t value) {
    store(key, toCount(value), 0);
    return get(key);
}

int add(std::string_view key, std::int64_t amount) {
    return set(key, get(key) + std::min<std::int64_t>(amount, INT_MAX));
}

void addPaid(std::string_view key, std::int64_t amount) {
    const int paid = std::min(toCount(amount), INT_MAX - get(key));
    store(key, get(key) + paid, paid);
}

void restorePaid(std::string_view key) {
    if (const std::int64_t missing = purchasesIn(key).takeMissingFrom(get(key))) addPaid(key, missing);
}

bool spend(std::string_view key, int price) {
    if (price < 0 || get(key) < price) return false;
    add(key, -price);
    return true;
}

void setText(std::string_view key, const std::string& text) {
    engine::settings().setString(key, text);
    Commons::updateDataBaseStringValue(key, text);
}

}  // namespace counters
