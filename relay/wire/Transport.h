#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "relay/Clock.h"
#include "relay/Error.h"
#include "relay/wire/Address.h"

namespace relay {

// Never reused, so nothing meant for a connection that has ended can reach a later one.
using ConnectionId = std::uint64_t;
inline constexpr ConnectionId kNoConnection = 0;

// Reliable, ordered packets over one UDP socket. ENet keeps a single clock for the process, so all transports
// belong on one thread.
class Transport {
public:
    struct Event {
        enum class Kind { Opened, Received, Closed };

        Kind kind;
        ConnectionId connection;
        std::vector<std::uint8_t> packet;  // Received
        Error reason = Error::None;        // Closed
        std::uint32_t fromHost = 0;        // Opened: the other side's IPv4 address, in network byte order
    };

    // Null when the socket cannot be opened.
    static std::unique_ptr<Transport> listen(Address address, Clock clock);
    // Opened or Closed follows within kSilenceLimit. `from` binds the socket to one of this machine's
    // addresses; without it the system picks one.
    static std::unique_ptr<Transport> connect(Address address, Clock clock, std::optional<Address> from = {});

    ~Transport();

    // Sends and receives without waiting.
    std::vector<Event> service();
    // Returns when a datagram or a signal arrives, or after `limit`.
    void wait(Milliseconds limit);

    // Queues a packet for the next flush or service.
    void send(ConnectionId connection, std::span<const std::uint8_t> packet);
    void flush();

    // Delivers what has been queued, then ends the connection. Closed follows.
    void close(ConnectionId connection);
    // Ends it at once and tells the other side why. No event follows.
    void drop(ConnectionId connection, Error reason);

    std::uint16_t port() const;

private:
    struct State;
    explicit Transport(std::unique_ptr<State> state);

    std::unique_ptr<State> state;
};

}  // namespace relay
