#include "relay/wire/Transport.h"

#include <enet/enet.h>
#include <poll.h>

#include <unordered_map>
#include <utility>

namespace relay {
namespace {

constexpr std::size_t kChannelCount = 1;
constexpr enet_uint32 kPingIntervalMs = 1000;
constexpr Milliseconds kHealthCheckInterval{250};
constexpr int kServerSocketBuffer = 4 << 20;

// Well above the largest message: an oversized one must get through for its sender to be dropped.
constexpr std::size_t kMaxPacketSize = 64 << 10;
// Bounds the memory that one connection can tie up, in each direction.
constexpr std::size_t kMaxBacklog = 1 << 20;
// Keeps a flood of datagrams from holding service() for ever.
constexpr int kMaxRoundsPerService = 8;

struct Connection {
    ConnectionId id = kNoConnection;
    enet_uint32 begunAt = 0;
    std::size_t unacknowledgedBytes = 0;
};

void onPacketFreed(ENetPacket* packet) {
    static_cast<Connection*>(packet->userData)->unacknowledgedBytes -= packet->dataLength;
}

Error reasonFrom(enet_uint32 data) {
    return data == 0 ? Error::TimedOut : static_cast<Error>(static_cast<std::uint16_t>(data));
}

}  // namespace

struct Transport::State {
    static std::unique_ptr<State> create(const ENetAddress* address, std::size_t peerCount, Clock clock) {
        static const bool initialised = enet_initialize() == 0;
        ENetHost* host = initialised ? enet_host_create(address, peerCount, kChannelCount, 0, 0) : nullptr;
        if (!host) return nullptr;
        host->maximumPacketSize = kMaxPacketSize;
        host->maximumWaitingData = kMaxBacklog;
        return std::make_unique<State>(host, std::move(clock));
    }

    State(ENetHost* host, Clock clock) : host(host), clock(std::move(clock)), slots(host->peerCount) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { enet_host_destroy(host); }

    // Left alone, ENet would follow the wall clock, which jumps and cannot be hurried.
    enet_uint32 synchroniseClock() const {
        const auto now = static_cast<enet_uint32>(clock().count());
        enet_time_set(now);
        return now;
    }

    Connection& connectionOf(const ENetPeer* peer) { return slots[peer->incomingPeerID]; }

    ENetPeer* find(ConnectionId id) const {
        const auto found = peers.find(id);
        return found == peers.end() ? nullptr : found->second;
    }

    void adopt(ENetPeer* peer) {
        Connection& connection = connectionOf(peer);
        connection.id = ++lastId;
        connection.begunAt = synchroniseClock();
        peers[connection.id] = peer;
        enet_peer_ping_interval(peer, kPingIntervalMs);
        // ENet only notices a time-out at its next resend, and those grow ever further apart. Ours comes
        // first.
        const auto lateLimit = static_cast<enet_uint32>(2 * kSilenceLimit.count());
        enet_peer_timeout(peer, 0, lateLimit, lateLimit);
    }

    void forget(const ENetPeer* peer) { peers.erase(std::exchange(connectionOf(peer).id, kNoConnection)); }

    void drop(ENetPeer* peer, Error reason) {
        forget(peer);
        synchroniseClock();
        enet_peer_disconnect_now(peer, static_cast<enet_uint32>(reason));
    }

    void translate(const ENetEvent& event, std::vector<Event>& events) {
        const Connection& connection = connectionOf(event.peer);
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            if (connection.id == kNoConnection) adopt(event.peer);
            events.push_back({Event::Kind::Opened, connection.id});
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            const enet_uint8* data = event.packet->data;
            events.push_back({Event::Kind::Received, connection.id, {data, data + event.packet->dataLength}});
            enet_packet_destroy(event.packet);
        } else if (connection.id != kNoConnection) {
            events.push_back({Event::Kind::Closed, connection.id, {}, reasonFrom(event.data)});
            forget(event.peer);
        }
    }

    void dropUnhealthy(std::vector<Event>& events) {
        const enet_uint32 now = synchroniseClock();
        for (ENetPeer& peer : std::span(host->peers, host->peerCount)) {
            const Connection& connection = connectionOf(&peer);
            if (connection.id == kNoConnection) continue;
            const enet_uint32 heardAt = peer.lastReceiveTime != 0 ? peer.lastReceiveTime : connection.begunAt;
            const Milliseconds silence(static_cast<std::int32_t>(now - heardAt));
            if (silence < kSilenceLimit && connection.unacknowledgedBytes <= kMaxBacklog) continue;
            events.push_back({Event::Kind::Closed, connection.id, {}, Error::TimedOut});
            drop(&peer, Error::TimedOut);
        }
    }

    bool isReadableWithin(Milliseconds limit) const {
        pollfd socket{.fd = host->socket, .events = POLLIN};
        return poll(&socket, 1, static_cast<int>(limit.count())) > 0;
    }

    ENetHost* host;
    Clock clock;
    std::vector<Connection> slots;  // one for each of the host's peers
    std::unordered_map<ConnectionId, ENetPeer*> peers;
    ConnectionId lastId = kNoConnection;
    Milliseconds nextHealthCheck = Milliseconds::min();
};

std::unique_ptr<Transport> Transport::listen(Address address, Clock clock) {
    const ENetAddress local{address.host, address.port};
    auto state = State::create(&local, ENET_PROTOCOL_MAXIMUM_PEER_ID, std::move(clock));
    if (!state) return nullptr;
    enet_socket_set_option(state->host->socket, ENET_SOCKOPT_RCVBUF, kServerSocketBuffer);
    enet_socket_set_option(state->host->socket, ENET_SOCKOPT_SNDBUF, kServerSocketBuffer);
    return std::unique_ptr<Transport>(new Transport(std::move(state)));
}

std::unique_ptr<Transport> Transport::connect(Address address, Clock clock) {
    const ENetAddress remote{address.host, address.port};
    auto state = State::create(nullptr, 1, std::move(clock));
    ENetPeer* peer = state ? enet_host_connect(state->host, &remote, kChannelCount, 0) : nullptr;
    if (!peer) return nullptr;
    state->adopt(peer);
    return std::unique_ptr<Transport>(new Transport(std::move(state)));
}

Transport::Transport(std::unique_ptr<State> state) : state(std::move(state)) {}

// Saying goodbye spares the other side the wait for a time-out.
Transport::~Transport() {
    while (!state->peers.empty()) {
        state->drop(state->peers.begin()->second, Error::ClosedByPeer);
    }
}

std::vector<Transport::Event> Transport::service() {
    std::vector<Event> events;
    for (int round = 0; round < kMaxRoundsPerService; ++round) {
        state->synchroniseClock();
        ENetEvent event;
        // A failure concerns one datagram, and must not keep the others waiting.
        const int result = enet_host_service(state->host, &event, 0);
        if (result > 0) state->translate(event, events);
        while (enet_host_check_events(state->host, &event) > 0) {
            state->translate(event, events);
        }
        if (result == 0 || !state->isReadableWithin(Milliseconds(0))) break;
    }
    if (const Milliseconds now = state->clock(); now >= state->nextHealthCheck) {
        state->nextHealthCheck = now + kHealthCheckInterval;
        state->dropUnhealthy(events);
    }
    return events;
}

void Transport::wait(Milliseconds limit) {
    state->isReadableWithin(limit);
}

void Transport::send(ConnectionId connection, std::span<const std::uint8_t> packet) {
    ENetPeer* peer = state->find(connection);
    ENetPacket* copy =
        peer ? enet_packet_create(packet.data(), packet.size(), ENET_PACKET_FLAG_RELIABLE) : nullptr;
    if (!copy) return;
    Connection& target = state->connectionOf(peer);
    target.unacknowledgedBytes += packet.size();
    copy->userData = &target;
    copy->freeCallback = onPacketFreed;
    if (enet_peer_send(peer, 0, copy) != 0) enet_packet_destroy(copy);
}

void Transport::flush() {
    state->synchroniseClock();
    enet_host_flush(state->host);
}

void Transport::close(ConnectionId connection) {
    state->synchroniseClock();
    if (ENetPeer* peer = state->find(connection)) {
        enet_peer_disconnect_later(peer, static_cast<enet_uint32>(Error::ClosedByPeer));
    }
}

void Transport::drop(ConnectionId connection, Error reason) {
    if (ENetPeer* peer = state->find(connection)) state->drop(peer, reason);
}

std::uint16_t Transport::port() const {
    return state->host->address.port;
}

}  // namespace relay
