/*
 * Reads typed fields from records without trusting their shape, and builds small records to send
 * or store. The readers rest on field(), which turns a null record into a null result, and on the
 * typed lookup of the containers. The number readers fall back in steps: doubleField() to
 * intField(), and that to the field's text.
 */
#include "App/JsonFields.h"

#include <cmath>

#include "App/JsonNumber.h"
#include "engine/core/Strings.h"

using namespace engine;

namespace json {
namespace {

template <class T>
T* field(const Dictionary* record, std::string_view key) {
    return record ? record->get<T>(key) : nullptr;
}

}  // namespace

int intField(const Dictionary* record, std::string_view key) {
    const auto* number = field<JsonNumber>(record, key);
    return number ? number->intValue : parseInt(textField(record, key));
}

// A text comes through intField() and so loses any fraction. Infinity also goes there and gives
// the nearest end of the int range; NaN gives 0.
double doubleField(const Dictionary* record, std::string_view key) {
    const auto* number = field<JsonNumber>(record, key);
    return number && std::isfinite(number->doubleValue) ? number->doubleValue : intField(record, key);
}

std::string textField(const Dictionary* record, std::string_view key) {
    return record ? record->text(key) : std::string();
}

Dictionary* objectField(const Dictionary* record, std::string_view key) {
    return field<Dictionary>(record, key);
}

Array* arrayField(const Dictionary* record, std::string_view key) {
    return field<Array>(record, key);
}

// Only a negative index is caught here; the upper end is left to the array. Loops over rows use
// the null past the last row as their end.
Dictionary* objectAt(const Array* rows, int index) {
    return rows && index >= 0 ? rows->get<Dictionary>(index) : nullptr;
}

Value::Value(int number) : object(JsonNumber::create(number)) {}

Value::Value(std::string text) : object(make<String>(std::move(text))) {}

Dictionary* object(std::initializer_list<std::pair<std::string_view, Value>> members) {
    auto* dictionary = make<Dictionary>();
    for (const auto& [key, value] : members) {
        dictionary->set(key, value.object);
    }
    return dictionary;
}

}  // namespace json
