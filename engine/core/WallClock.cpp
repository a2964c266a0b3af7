/*
 * Follows the system's clock until set() stores a time; from then on now() and localTime() derive
 * from that stored value, with fractions of a second cut off.
 */
#include "engine/core/WallClock.h"

#include "engine/core/Service.h"

namespace engine {

std::time_t WallClock::now() const {
    return virtualTime ? static_cast<std::time_t>(*virtualTime) : std::time(nullptr);
}

std::tm WallClock::localTime() const {
    const std::time_t time = now();
    std::tm fields{};
    localtime_r(&time, &fields);
    return fields;
}

void WallClock::advance(double seconds) {
    if (virtualTime) *virtualTime += seconds;
}

WallClock& wallClock() {
    return service<WallClock>();
}

}  // namespace engine
