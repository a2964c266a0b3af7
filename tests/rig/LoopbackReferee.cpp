/*
 * Starts a referee inside the test process on a port the system picks, and aborts the test if that
 * fails.
 */
#include "tests/rig/LoopbackReferee.h"

#include <cstdio>
#include <cstdlib>

LoopbackReferee::LoopbackReferee(relay::Clock clock)
    : clock(std::move(clock)), signing(*verdict::SigningKey::fromHex(kKeySeed)) {
    // The log callback keeps `this`, so the object must not move while the referee runs.
    running = referee::Referee::start({.key = signing,
                                       .relays = {relay::resolve("127.0.0.1", 0)->host},
                                       .clock = this->clock,
                                       .log = [this](relay::LogLevel, const std::string& line) {
                                           logged.push_back(line);
                                           if (std::getenv("BRIMSTALL_VERBOSE"))
                                               std::fprintf(stderr, "referee: %s\n", line.c_str());
                                       }});
    if (!running) {
        std::perror("LoopbackReferee");
        std::abort();
    }
    // Kept apart from the referee so that address() still answers after stop().
    port = running->port();
}
