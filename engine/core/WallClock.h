#pragma once

#include <ctime>
#include <optional>

namespace engine {

/// The date and time of day: the system's, unless a test has set its own.
class WallClock {
public:
    /// Seconds since 1970.
    std::time_t now() const;
    /// now() in the local time zone.
    std::tm localTime() const;

    /// From here on the clock moves only by advance().
    void set(std::time_t time) { virtualTime = static_cast<double>(time); }
    /// No effect on the system's clock.
    void advance(double seconds);

private:
    std::optional<double> virtualTime;
};

WallClock& wallClock();

}  // namespace engine
