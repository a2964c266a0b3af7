#pragma once

#include <list>
#include <memory>

#include "relay/server/Server.h"
#include "tests/rig/Cable.h"

// The real relay server in this process, on a free port, with a cable for each device that wants one.
// Given the same hand-driven clock as its clients, it runs as fast as it is stepped.
class LoopbackRelay {
public:
    explicit LoopbackRelay(relay::Clock clock, relay::ServerConfig config = {});

    // The direct way in, past any cable.
    std::string address() const { return "127.0.0.1:" + std::to_string(port); }
    // `from` is where the server sees the device, an address of the loopback range.
    Cable& addCable(const std::string& from = "127.0.0.1") { return cables.emplace_back(port, clock, from); }

    // Carries what the devices have sent to the server, and its answers back. Call it once a frame.
    void step();

    relay::Server& server() { return *running; }
    void stop() { running.reset(); }
    /// A new server on the same port, which knows nothing of the old one's rooms.
    void restart();

private:
    void pumpCables();

    relay::Clock clock;
    relay::ServerConfig config;
    std::unique_ptr<relay::Server> running;
    std::uint16_t port = 0;
    std::list<Cable> cables;
};
