#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "referee/RoomReferee.h"
#include "relay/server/Log.h"
#include "relay/wire/Codec.h"
#include "relay/wire/Transport.h"

namespace referee {

struct Config {
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = 0;  // 0 takes a free one
    verdict::SigningKey key;
    /// The IPv4 addresses, in network byte order, of the relays that it follows; it turns everybody else
    /// away.
    std::vector<std::uint32_t> relays;
    relay::Clock clock = relay::steadyTime;
    relay::Log log;
};

/// The referee's service: it follows the rooms of the relays that connect to it, a RoomReferee for each, and
/// sends each relay its words.
class Referee {
public:
    /// Null when the address cannot be bound, which it logs.
    static std::unique_ptr<Referee> start(Config config);

    /// Handles what has arrived, after waiting up to `patience` for something to arrive.
    void service(relay::Milliseconds patience = relay::Milliseconds(0));

    std::uint16_t port() const { return transport->port(); }

    struct Figures {
        std::size_t relays = 0;
        std::size_t rooms = 0;
        std::size_t matches = 0;
        std::uint64_t refused = 0;
        std::uint64_t verdicts = 0;
    };
    Figures figures() const;

    /// An ended room is ruled on once this long has passed without news of it, so that the whole of a story
    /// that the relay tells at once has come.
    static constexpr relay::Milliseconds kQuietBeforeRuling{1000};
    /// How often it looks for them.
    static constexpr relay::Milliseconds kClosingInterval{250};

private:
    using RoomKey = std::pair<std::string, std::string>;

    struct Room {
        std::unique_ptr<RoomReferee> referee;
        relay::ConnectionId relay =
            relay::kNoConnection;  // the one that told of it last, and hears its words
        relay::Milliseconds heardAt{0};
    };

    Referee(Config config, std::unique_ptr<relay::Transport> transport);

    void receive(relay::ConnectionId from, const relay::Bytes& packet);
    Room& roomOf(relay::ConnectionId from, const std::string& application, const std::string& name);
    void say(const RoomKey& key, std::uint8_t code, relay::Table content);
    void closeEnded();

    Config config;
    std::unique_ptr<relay::Transport> transport;
    std::set<relay::ConnectionId> relays;
    std::map<RoomKey, Room> rooms;
    TablePhysics scratch;
    relay::Milliseconds nextClosing{0};
    std::uint64_t endedRefusals = 0;
    std::uint64_t verdicts = 0;
};

}  // namespace referee
