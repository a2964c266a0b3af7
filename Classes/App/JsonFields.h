#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Containers.h"

/// Reads records that came from outside. A null record, a missing field and a field of another type all give
/// 0, the empty text or null.
namespace json {

/// From a number, or from a text that starts with one (as in SHUtils::getCurrentuser()). Saturates.
int intField(const engine::Dictionary* record, std::string_view key);
/// The same, but a number keeps its fraction and its range. Always finite.
double doubleField(const engine::Dictionary* record, std::string_view key);
std::string textField(const engine::Dictionary* record, std::string_view key);
engine::Dictionary* objectField(const engine::Dictionary* record, std::string_view key);
engine::Array* arrayField(const engine::Dictionary* record, std::string_view key);
/// Null also when the index is out of range.
engine::Dictionary* objectAt(const engine::Array* rows, int index);

/// A value for object(): a whole number, a text or a container.
struct Value {
    Value(int number);
    Value(std::string text);
    Value(const char* text) : Value(std::string(text)) {}
    Value(engine::Ref* object) : object(object) {}

    engine::Ref* object;
};

/// A new dictionary, as in object({{"name", "Ada"}, {"coins", 200}}).
engine::Dictionary* object(std::initializer_list<std::pair<std::string_view, Value>> members);

}  // namespace json
