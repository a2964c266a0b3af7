#include "App/Counters.h"

#include <algorithm>
#include <climits>

#include "App/Commons.h"
#include "engine/platform/Settings.h"

namespace counters {

int get(std::string_view key) {
    return std::max(engine::settings().getInt(key), 0);
}

int set(std::string_view key, std::int64_t value) {
    const int stored = static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX));
    engine::settings().setInt(key, stored);
    Commons::updateDataBaseValue(key, stored);
    return stored;
}

int add(std::string_view key, std::int64_t amount) {
    return set(key, get(key) + std::min<std::int64_t>(amount, INT_MAX));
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
