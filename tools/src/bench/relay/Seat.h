#pragma once

#include <vector>

#include "relay/Table.h"

namespace bench {

// One player of a match, as the relay's benchmark drives it: it sends events to the other player of its match
// and collects what that one sends, over whichever forwarder it is connected to.
class Seat {
public:
    Seat() = default;
    Seat(const Seat&) = delete;
    Seat& operator=(const Seat&) = delete;
    virtual ~Seat() = default;

    virtual void raise(const relay::Table& content) = 0;
    // Does the network work, and adds the events that have arrived to `arrivals`, oldest first.
    virtual void service(std::vector<relay::Table>& arrivals) = 0;
    virtual bool isConnected() const = 0;

    // Kept by whoever drives the match: how many events are on their way to this seat.
    int sentToIt = 0;
    int arrived = 0;
};

}  // namespace bench
