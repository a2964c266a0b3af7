/*
 * Runs the relay in rounds: service() takes a batch of network events, turns packets into requests
 * for Rooms and flushes the answers together. A packet must pass the byte budget, the decoder, and
 * a check that its sender has greeted and is seated, or not, as the request demands. Handlers
 * report an offence as an Error, and process() then drops the connection. Rooms keeps the seats
 * and the visitor table keeps the rest about a connection, so forget() has to clear both. A
 * periodic sweep expires rooms, checks on the region's lobby and drops connections that stay
 * silent.
 */
#include "relay/server/Server.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <type_traits>

#include "relay/server/StoreAddress.h"

namespace relay {
namespace {

constexpr Milliseconds kSweepInterval{250};
// A round visits every connection however few packets it handles, so a busy server lets some gather first.
constexpr std::chrono::microseconds kGatheringTime{250};

// Enough for a drag reported a thousand times a second. A packet also costs a flat amount, since handling it
// takes time however small it is.
constexpr std::int64_t kBytesPerMillisecond = 128;
// 524288 bytes. At 128 restored per millisecond, a budget spent to the limit is whole again after
// 4096 ms.
constexpr std::int64_t kBurstBytes = 512 << 10;
constexpr std::int64_t kPacketOverhead = 64;
// A look-up is answered with up to all that a room keeps: a client needs one, and asks again only over a new
// connection.
constexpr int kMaxLookUpsPerConnection = 4;
// A game searches a few times for each opponent that it looks for, over a connection of its own.
constexpr int kMaxSearchesPerConnection = 32;

// A request type that is not listed here is refused from a seated player, so a new in-room request
// has to be added.
template <class Request>
constexpr bool kNeedsSeat = std::is_same_v<Request, LeaveRoom> || std::is_same_v<Request, CloseRoom> ||
                            std::is_same_v<Request, RaiseEvent> || std::is_same_v<Request, RaiseKeptEvent>;

}  // namespace

// Counts debt instead of credit: time pays it off, and the floor of zero keeps a long silence from
// earning more than one burst. With 1000 bytes spent, 5 ms restore 640, and a packet of 100 bytes
// then brings the remaining 360 to 524.
bool Server::Visitor::spend(std::size_t packetSize, Milliseconds now) {
    const std::int64_t restored = (now - std::exchange(budgetRestoredAt, now)).count() * kBytesPerMillisecond;
    spentBytes = std::max<std::int64_t>(spentBytes - restored, 0);
    spentBytes += static_cast<std::int64_t>(packetSize) + kPacketOverhead;
    return spentBytes <= kBurstBytes;
}

std::unique_ptr<Server> Server::start(ServerConfig config) {
    const std::optional<Address> address = resolve(config.bindAddress, config.port);
    auto transport = address ? Transport::listen(*address, config.clock) : nullptr;
    const auto fail = [&config](const std::string& reason) {
        if (config.log) config.log(LogLevel::Error, reason);
        return nullptr;
    };
    if (!transport) return fail("cannot listen on " + config.bindAddress + ':' + std::to_string(config.port));
    std::unique_ptr<RegionLobby> region;
    if (!config.regionLobby.empty()) {
        std::string self = config.publicAddress;
        // The port is read from the transport, so listening has to come before joining the region.
        if (self.empty()) self = config.bindAddress + ':' + std::to_string(transport->port());
        region = RegionLobby::connect(config.regionLobby, std::move(self), config.log);
        const std::optional<StoreAddress> store = StoreAddress::parse(config.regionLobby);
        if (!region) {
            return fail(store ? "cannot use the region's lobby at " + store->describe()
                              : "cannot read the address of the region's lobby");
        }
        if (!region->isReachable() && config.log) {
            config.log(LogLevel::Warning, "cannot reach the region's lobby at " + store->describe() +
                                              "; this process matches its own players until it answers");
        }
    }
    return std::unique_ptr<Server>(new Server(std::move(config), std::move(transport), std::move(region)));
}

// Members are initialised in the order of their declaration, and rooms takes raw pointers from
// region and referee, so both must be declared before it. The parameters are moved from at once,
// hence this->config and this->region. The referee's callback uses rooms, which does not exist yet
// when the referee is built, so it must not run before the constructor is done.
Server::Server(ServerConfig config, std::unique_ptr<Transport> transport, std::unique_ptr<RegionLobby> region)
    : config(std::move(config)),
      transport(std::move(transport)),
      region(std::move(region)),
      referee(this->config.referees.empty()
                  ? nullptr
                  : std::make_unique<RefereeLink>(this->config.referees, this->config.clock, this->config.log,
                                                  [this](const RefereeWord& word) { rooms.handle(word); })),
      rooms(
          this->config.clock, [this](ConnectionId to, const ServerMessage& message) { send(to, message); },
          [this](ConnectionId stale) { drop(stale, Error::SeatTakenOver); }, this->region.get(),
          referee.get()) {
    // Starts from the real state, so that the first sweep relists the rooms only if the lobby was
    // out of reach before. Without a region it stays true.
    counted.lobbyReachable = !this->region || this->region->isReachable();
}

Server::~Server() {
    if (region) region->leave();
}

void Server::service(Milliseconds patience) {
    if (patience > Milliseconds(0)) {
        std::this_thread::sleep_for(kGatheringTime);
        transport->wait(patience);
    }
    if (referee) referee->service();
    const std::vector<Transport::Event> events = transport->service();
    // Taken after the wait and the reading, so roundSeconds covers just handling and flushing.
    // Rounds without events are not counted.
    const auto began = std::chrono::steady_clock::now();
    for (const Transport::Event& event : events) {
        process(event);
    }
    // The referee's words are raised in the rooms as they come, and go out with the rest.
    if (events.empty() && referee) transport->flush();
    if (!events.empty()) {
        transport->flush();
        counted.rounds += 1;
        counted.roundSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }
    if (config.clock() >= nextSweep) sweep();
}

void Server::process(const Transport::Event& event) {
    switch (event.kind) {
        case Transport::Event::Kind::Opened:
            visitors[event.connection] = {
                .player = {.connection = event.connection, .address = event.fromHost},
                .openedAt = config.clock(),
                .budgetRestoredAt = config.clock()};
            break;
        case Transport::Event::Kind::Received: {
            counted.packetsReceived += 1;
            const auto visitor = visitors.find(event.connection);
            if (visitor == visitors.end()) break;  // dropped for an earlier packet of this batch
            const Error offence = receive(visitor->second, event.packet);
            // Dropping erases the visitor, so it waits until receive() has finished with its
            // reference.
            if (offence != Error::None) drop(event.connection, offence);
            break;
        }
        case Transport::Event::Kind::Closed: forget(event.connection); break;
    }
}

Error Server::receive(Visitor& visitor, const Bytes& packet) {
    // Charged before decoding, so a packet that makes no sense costs as much as a valid one.
    if (!visitor.spend(packet.size(), config.clock())) return Error::Flooding;
    const std::optional<ClientMessage> message = decodeClientMessage(packet);
    if (!message) return Error::ProtocolViolation;
    return std::visit([&](const auto& request) { return handle(visitor, request); }, *message);
}

Error Server::handle(Visitor& visitor, const Hello& hello) {
    if (visitor.greeted || hello.protocolVersion != kProtocolVersion) return Error::ProtocolViolation;
    // Stored before the application is checked, so that the log line of a drop for
    // WrongApplication can name the user.
    visitor.userName = hello.userName;
    if (!config.appId.empty() && hello.appId != config.appId) return Error::WrongApplication;
    // No text on the wire holds a line break, so no two pairs give the same result.
    visitor.player.application = hello.appId + '\n' + hello.appVersion;
    visitor.player.lock = hello.lock;
    visitor.player.challenge = newChallenge();
    visitor.greeted = true;
    send(visitor.player.connection, Welcome{config.regions, visitor.player.challenge});
    return Error::None;
}

// Takes each request but Hello, whose plain overload wins over the template. The comparison
// refuses both mismatches: CreateRoom from a seated player (true against false) and LeaveRoom from
// one without a seat (false against true).
template <class Request>
Error Server::handle(Visitor& visitor, const Request& request) {
    if (!visitor.greeted || rooms.isSeated(visitor.player.connection) != kNeedsSeat<Request>) {
        return Error::ProtocolViolation;
    }
    if constexpr (std::is_same_v<Request, CreateRoom> || std::is_same_v<Request, JoinRoom>) {
        if (draining) {
            Request hidden = request;
            hidden.options.visible = false;
            rooms.handle(visitor.player, hidden);
            return Error::None;
        }
    }
    if constexpr (std::is_same_v<Request, LookUpSeat>) {
        // Four look-ups pass and the fifth ends the connection; the count is not reset while the
        // connection lasts.
        if (++visitor.lookUps > kMaxLookUpsPerConnection) return Error::Flooding;
    }
    if constexpr (std::is_same_v<Request, JoinRandomRoom>) {
        if (++visitor.searches > kMaxSearchesPerConnection) return Error::Flooding;
        // In a region the search finds only the other processes' rooms, since this one's have left the lobby.
        // A relay on its own has none to offer.
        if (draining && !region) {
            // Returns None, so the connection survives and the player can still ask for something
            // else.
            send(visitor.player.connection, SeatAnswer{.error = Error::NoMatchFound});
            return Error::None;
        }
    }
    rooms.handle(visitor.player, request);
    return Error::None;
}

void Server::drain() {
    // A repeated call does nothing, so the region is left once here. Rooms already open go on.
    if (std::exchange(draining, true)) return;
    if (region) region->leave();
}

void Server::sweep() {
    const Milliseconds now = config.clock();
    nextSweep = now + kSweepInterval;
    // The exchange stores the new answer and yields the old one, so the rooms are relisted just
    // when the lobby goes from unreachable to reachable, not at each sweep.
    if (region && !std::exchange(counted.lobbyReachable, region->keepAlive()) && counted.lobbyReachable) {
        rooms.relist();
    }
    rooms.expire();
    for (auto next = visitors.begin(); next != visitors.end();) {
        // Steps on before the body runs, because drop() erases the current entry and would
        // invalidate an iterator still on it.
        const auto& [connection, visitor] = *next++;
        if (!visitor.greeted && now - visitor.openedAt >= kSilenceLimit) drop(connection, Error::TimedOut);
    }
}

void Server::send(ConnectionId connection, const ServerMessage& message) {
    if (const std::optional<Bytes> packet = encode(message)) transport->send(connection, *packet);
}

Server::Figures Server::figures() const {
    // Running totals are copied from counted; the rest is read at the moment of the call.
    Figures figures = counted;
    figures.connections = visitors.size();
    figures.rooms = rooms.count();
    figures.matches = rooms.matchCount();
    figures.endedRooms = rooms.endedCount();
    figures.draining = draining;
    figures.refereeReachable = !referee || referee->isConnected();
    return figures;
}

// The connection must still be in the visitor table, since at() throws otherwise, and the log
// needs the name before forget() erases it. When Rooms evicts a stale connection, this calls back
// into Rooms through connectionEnded().
void Server::drop(ConnectionId connection, Error reason) {
    counted.drops[reason] += 1;
    if (config.log) {
        config.log(LogLevel::Info, "dropped \"" + visitors.at(connection).userName + "\" with error " +
                                       std::to_string(static_cast<int>(reason)));
    }
    transport->drop(connection, reason);
    forget(connection);
}

void Server::forget(ConnectionId connection) {
    rooms.connectionEnded(connection);
    visitors.erase(connection);
}

}  // namespace relay
