#pragma once

#include <memory>
#include <string>

#include "relay/Clock.h"
#include "relay/wire/Codec.h"
#include "relay/wire/Messages.h"
#include "relay/wire/Transport.h"

// A stranger on the line, who replays a request that it overheard from a connection of its own, as the relay
// sees any new player.
class SeatThief {
public:
    SeatThief(const std::string& host, std::uint16_t port, relay::Clock clock, relay::Hello hello,
              relay::Bytes request);

    // Call it once a step: it says hello, and then sends the request, once the relay has answered.
    void service();
    bool wasAnswered() const { return answered; }
    bool isSeated() const { return seated; }

private:
    std::unique_ptr<relay::Transport> transport;
    relay::Hello hello;
    relay::Bytes request;
    relay::ConnectionId line = relay::kNoConnection;
    bool sent = false;
    bool answered = false;
    bool seated = false;
};
