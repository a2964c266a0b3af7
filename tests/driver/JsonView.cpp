/*
 * Wraps a cJSON tree: each view shares ownership of the root, which keeps the tree alive, and
 * points at its own item inside it. Looking up a key in a view without a value gives another such
 * view, so lookups can be chained and checked once at the end.
 */
#include "tests/driver/JsonView.h"

#include <cjson/cJSON.h>

#include <stdexcept>

JsonView::JsonView(const std::string& text)
    : root(cJSON_Parse(text.c_str()), cJSON_Delete), value(root.get()) {}

JsonView JsonView::operator[](const std::string& key) const {
    return {*this, cJSON_GetObjectItemCaseSensitive(value, key.c_str())};
}

std::vector<JsonView> JsonView::items() const {
    std::vector<JsonView> found;
    for (const cJSON* item = cJSON_IsArray(value) ? value->child : nullptr; item; item = item->next) {
        found.push_back({*this, item});
    }
    return found;
}

int JsonView::number() const {
    if (!cJSON_IsNumber(value))
        throw std::runtime_error("A number is missing in " + JsonView(*this, root.get()).print());
    // A fraction is cut off, so 2.7 gives 2.
    return value->valueint;
}

std::string JsonView::text() const {
    if (!cJSON_IsString(value))
        throw std::runtime_error("A text is missing in " + JsonView(*this, root.get()).print());
    return value->valuestring;
}

std::string JsonView::print() const {
    const std::unique_ptr<char, decltype(&cJSON_free)> printed(cJSON_PrintUnformatted(value), cJSON_free);
    return printed ? printed.get() : "";
}
