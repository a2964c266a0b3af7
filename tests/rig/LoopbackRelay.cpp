#include "tests/rig/LoopbackRelay.h"

#include <cstdio>
#include <cstdlib>

LoopbackRelay::LoopbackRelay(relay::Clock clock, relay::ServerConfig config) : clock(std::move(clock)) {
    config.port = 0;
    config.clock = this->clock;
    running = relay::Server::start(std::move(config));
    if (!running) {
        std::perror("LoopbackRelay");
        std::abort();
    }
    port = running->port();
}

void LoopbackRelay::step() {
    pumpCables();
    if (running) running->service();
    pumpCables();
}

void LoopbackRelay::pumpCables() {
    for (Cable& cable : cables) {
        cable.pump();
    }
}
