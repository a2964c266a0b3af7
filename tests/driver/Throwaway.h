#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "tests/driver/JsonView.h"

/// The servers of throwaway-backend.mjs, which end, and take their folder with them, with their owner.
namespace throwaway {

std::string contentsOf(const std::string& path);

template <class Condition>
bool waitFor(std::chrono::steady_clock::duration limit, const Condition& condition) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

/// Starts the script in `folder` with the arguments after its first two, and answers what it reports once it
/// is ready. Throws when it does not start.
JsonView run(const std::string& folder, int ownerPid, const std::string& arguments);

/// Sends the server `signal`, and waits until it has acknowledged it with `state` in its file "port".
void signal(const std::string& folder, int pid, int signal, const std::string& state);

}  // namespace throwaway
