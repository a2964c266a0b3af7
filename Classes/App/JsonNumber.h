#pragma once

#include "engine/core/Ref.h"

/// A JSON number among the engine's containers.
class JsonNumber : public engine::Ref {
public:
    static JsonNumber* create(int value) { return engine::make<JsonNumber>(value); }
    explicit JsonNumber(double value);

    /// Truncated toward zero, and saturated at the range of an int.
    const int intValue;
    const double doubleValue;
};
