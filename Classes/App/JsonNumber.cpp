/*
 * Clamps before the cast, as casting NaN or an out-of-range double to int is undefined: 3e9 gives
 * 2147483647.
 */
#include "App/JsonNumber.h"

#include <algorithm>
#include <climits>
#include <cmath>

JsonNumber::JsonNumber(double value)
    : intValue(std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, INT_MIN, INT_MAX))),
      doubleValue(value) {}
