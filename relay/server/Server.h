#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "relay/server/Log.h"
#include "relay/server/Rooms.h"
#include "relay/wire/Codec.h"

namespace relay {

struct ServerConfig {
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = kDefaultPort;  // 0 takes a free one
    std::string appId;                  // empty admits any application
    std::vector<Region> regions = {{.name = "local"}};
    Clock clock = steadyTime;
    Log log;
    // The lobby shared by the processes of a region: a Redis server's "host:port" or socket path. Empty for a
    // process on its own.
    std::string regionLobby;
    // Where players reach this process, for the others of its region to send them; by default the bound
    // address and port.
    std::string publicAddress;
    // The referees that follow this process's rooms, "host:port", tried in turn; none for a relay without
    // one.
    std::vector<std::string> referees;
};

// The relay: it greets connections, holds them to the protocol, and passes their requests to the rooms.
class Server {
public:
    // Null when the address cannot be bound or the region's lobby cannot be reached, which it logs.
    static std::unique_ptr<Server> start(ServerConfig config);
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    // Its rooms end with it, so it takes them out of its region's lobby.
    ~Server();

    // Handles what has arrived, after waiting up to `patience` for something to arrive.
    void service(Milliseconds patience = Milliseconds(0));

    // Before it stops: takes its rooms out of the region's lobby and offers no room to a new player, while
    // the matches under way go on. A search finds only the rooms of the region's other processes, and a room
    // created now is hidden, so its creator meets nobody and its game moves on as when nobody is found.
    void drain();
    bool isDraining() const { return draining; }
    // Draining, and no room holds a match any more: two seats or more, whether or not their players are
    // present.
    bool isDrained() const { return draining && rooms.matchCount() == 0; }

    // What it has done since it started, for its monitoring.
    struct Figures {
        std::size_t connections = 0;
        std::size_t rooms = 0;
        std::size_t matches = 0;
        std::size_t endedRooms = 0;
        std::uint64_t packetsReceived = 0;
        // The connections that it dropped, by the reason.
        std::map<Error, std::uint64_t> drops;
        // Rounds of service that handled something, and the time they took.
        std::uint64_t rounds = 0;
        double roundSeconds = 0;
        // Whether its region's lobby answered the last keep-alive; true for a process on its own.
        bool lobbyReachable = true;
        // Whether a referee follows the rooms; true for a process that has none.
        bool refereeReachable = true;
        bool draining = false;
    };
    Figures figures() const;

    std::uint16_t port() const { return transport->port(); }
    std::size_t connectionCount() const { return visitors.size(); }
    std::size_t roomCount() const { return rooms.count(); }
    std::size_t endedRoomCount() const { return rooms.endedCount(); }

private:
    struct Visitor {
        // False once more has been sent than any game would.
        bool spend(std::size_t packetSize, Milliseconds now);

        Rooms::Player player;
        std::string userName;
        bool greeted = false;
        Milliseconds openedAt{0};
        Milliseconds budgetRestoredAt{0};
        std::int64_t spentBytes = 0;
        int lookUps = 0;
        int searches = 0;
    };

    Server(ServerConfig config, std::unique_ptr<Transport> transport, std::unique_ptr<RegionLobby> region);

    void process(const Transport::Event& event);
    // Each returns the reason to drop the visitor, if there is one.
    Error receive(Visitor& visitor, const Bytes& packet);
    Error handle(Visitor& visitor, const Hello& hello);
    template <class Request>
    Error handle(Visitor& visitor, const Request& request);

    void sweep();
    void send(ConnectionId connection, const ServerMessage& message);
    void drop(ConnectionId connection, Error reason);
    void forget(ConnectionId connection);

    ServerConfig config;
    std::unique_ptr<Transport> transport;
    std::unique_ptr<RegionLobby> region;
    std::unique_ptr<RefereeLink> referee;
    Rooms rooms;
    std::unordered_map<ConnectionId, Visitor> visitors;
    Milliseconds nextSweep = Milliseconds::min();
    Figures counted;
    bool draining = false;
};

}  // namespace relay
