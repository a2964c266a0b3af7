/*
 * Hosts a relay server in the test process and moves its traffic only when stepped.
 */
#include "tests/rig/LoopbackRelay.h"

#include <cstdio>
#include <cstdlib>

LoopbackRelay::LoopbackRelay(relay::Clock clock, relay::ServerConfig config)
    : clock(std::move(clock)), config(std::move(config)) {
    this->config.port = 0;
    this->config.clock = this->clock;
    restart();
    port = running->port();
    // Port 0 let the system choose; storing the choice makes every later restart bind the same
    // port.
    this->config.port = port;
}

void LoopbackRelay::restart() {
    // The old server has to release the port before the new one binds it.
    running.reset();
    running = relay::Server::start(config);
    if (!running) {
        std::perror("LoopbackRelay");
        std::abort();
    }
}

void LoopbackRelay::step() {
    pumpCables();
    if (running) running->service();
    // Picks up the answers just written, so on a cable without delay they reach the device within
    // this step.
    pumpCables();
}

void LoopbackRelay::pumpCables() {
    for (Cable& cable : cables) {
        cable.pump();
    }
}
