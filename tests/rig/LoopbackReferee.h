#pragma once

#include <memory>
#include <string>
#include <vector>

#include "referee/Referee.h"

// The real referee in this process, on a free port, signing with a key that only tests use. Given the same
// hand-driven clock as the relay that it follows, it runs as fast as they are stepped.
class LoopbackReferee {
public:
    // The seed of the tests' key, as BRIMSTALL_REFEREE_KEY would hold it.
    static constexpr const char* kKeySeed =
        "9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60";

    explicit LoopbackReferee(relay::Clock clock);

    std::string address() const { return "127.0.0.1:" + std::to_string(port); }
    const verdict::SigningKey& key() const { return signing; }
    referee::Referee& referee() { return *running; }
    bool isRunning() const { return running != nullptr; }

    void step() {
        if (running) running->service();
    }
    // As if the process were killed.
    void stop() { running.reset(); }

    // What it has logged, a line each.
    std::vector<std::string> logged;

private:
    relay::Clock clock;
    verdict::SigningKey signing;
    std::unique_ptr<referee::Referee> running;
    std::uint16_t port = 0;
};
