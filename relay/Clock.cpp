/*
 * Reads a monotonic clock, so changes of the system time shift no deadline.
 */
#include "relay/Clock.h"

namespace relay {

Milliseconds steadyTime() {
    return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace relay
