#pragma once

#include <string>
#include <string_view>

#include "engine/core/Containers.h"

/// Maps JSON text to the engine's containers (with JsonNumber and JsonNull) and back.
class JsonConverter : public engine::Ref {
public:
    static JsonConverter* sharedConverter();

    /// Never null: anything but a JSON object gives an empty dictionary. It lives until the end of the frame.
    static engine::Dictionary* dictionaryFrom(std::string_view text);
    /// A value that has no JSON form is left out. Null gives an empty object.
    static std::string strFrom(const engine::Dictionary* dictionary);
};
