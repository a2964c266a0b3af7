#pragma once

#include <sys/types.h>

#include "tools/src/soak/online/Contestant.h"

namespace soak::online {

/// A Contestant in a process of its own, which runs one step for each order.
class Device {
public:
    Device(const Contestant::Setup& setup, const TestBackend& backend);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device();

    /// Waits for the end of the step. Fails the case when the game has crashed or found a violation.
    Status awaitStatus();
    void give(Order order);
    /// Lets a game that stood still go on, and tells it how long it stood.
    void wake(float seconds);
    /// Takes the place of the last order, and waits until the game has closed.
    void finish();

private:
    pid_t pid = 0;
    int line = -1;
};

}  // namespace soak::online
