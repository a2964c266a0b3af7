#pragma once

#include <sys/types.h>

#include <cstdint>
#include <list>
#include <string>

#include "relay/server/Server.h"
#include "tests/rig/Cable.h"

// The real relay server in a process of its own, on a port of the loopback address, run one round at a time
// on the clock of its owner, which it is told with each round. Unlike a LoopbackRelay it can be killed
// outright: it says goodbye to nobody, takes nothing out of its region's lobby, and its lease lapses. Started
// again, it takes the same port, with nothing of what the old process knew.
class RelayProcess {
public:
    // The config's clock and port are its own.
    RelayProcess(relay::Clock clock, relay::ServerConfig config);
    RelayProcess(const RelayProcess&) = delete;
    RelayProcess& operator=(const RelayProcess&) = delete;
    ~RelayProcess();

    // The direct way in, past any cable.
    std::string address() const { return "127.0.0.1:" + std::to_string(port); }
    // `from` is where the server sees the device, an address of the loopback range.
    Cable& addCable(const std::string& from = "127.0.0.1") { return cables.emplace_back(port, clock, from); }

    // Carries what the devices have sent, lets the process run one round if it lives, and carries its
    // answers.
    void step();

    // SIGKILL, and waits until it has gone. The cables stay, and lead nowhere until the next start().
    void kill();
    // A new process on the same port.
    void start();

private:
    void beginStep();
    void finishStep();
    void pumpCables();

    relay::Clock clock;
    relay::ServerConfig config;
    std::uint16_t port = 0;
    pid_t pid = 0;
    int line = -1;
    bool stepping = false;
    std::list<Cable> cables;
};
