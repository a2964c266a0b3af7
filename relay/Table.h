#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <variant>

namespace relay {

// The content of an event: single typed values under int keys. Numbers arrive bit for bit as they were sent,
// NaN and infinity included.
struct Table {
    using Value = std::variant<bool, std::uint8_t, int, float, double>;

    Table& put(int key, Value value) {
        entries[key] = value;
        return *this;
    }

    // Empty when the key is missing or holds another type.
    template <class T>
    std::optional<T> get(int key) const {
        const auto entry = entries.find(key);
        const T* value = entry == entries.end() ? nullptr : std::get_if<T>(&entry->second);
        return value ? std::optional(*value) : std::nullopt;
    }

    bool operator==(const Table&) const = default;

    std::map<int, Value> entries;
};

}  // namespace relay
