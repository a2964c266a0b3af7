/*
 * Keeps reference-counted objects in a growing list and in a small map that is searched from front
 * to back. Both hold their values through RefPtr, so a stored object outlives the frame that made
 * it.
 */
#include "engine/core/Containers.h"

#include <algorithm>

#include "engine/core/Strings.h"

namespace engine {

int String::intValue() const {
    return parseInt(text);
}

void Array::add(Ref* object) {
    if (object) elements.emplace_back(object);
}

void Dictionary::set(std::string_view key, Ref* object) {
    // A null leaves an earlier value under the key as it was; it does not erase it.
    if (!object) return;
    const auto entry = std::ranges::find(entries, key, &Entry::first);
    if (entry == entries.end()) {
        entries.emplace_back(key, object);
    } else {
        entry->second = object;
    }
}

void Dictionary::setText(std::string_view key, std::string text) {
    set(key, make<String>(std::move(text)));
}

std::string Dictionary::text(std::string_view key) const {
    const String* string = get<String>(key);
    return string ? string->text : std::string();
}

Dictionary* Dictionary::copy() const {
    auto* result = make<Dictionary>();
    // Copies the RefPtrs, not the objects, so a change inside a shared value shows in both
    // dictionaries, while set() on one leaves the other alone.
    result->entries = entries;
    return result;
}

Ref* Dictionary::find(std::string_view key) const {
    const auto entry = std::ranges::find(entries, key, &Entry::first);
    return entry == entries.end() ? nullptr : entry->second.get();
}

}  // namespace engine
