#include "relay/wire/Transport.h"

#include <enet/enet.h>
#include <poll.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>

namespace relay {
namespace {

constexpr std::size_t kChannelCount = 1;
// Each connection's health is looked at this often. The looks are spread over the interval, a share of the
// connections at each service, so that the pings they send never leave in one burst that events wait behind.
constexpr Milliseconds kHealthCheckInterval{250};
// ENet pings only a peer that owes it no acknowledgement, so a line that loses a resend goes quiet just when
// it matters. Ours go out whatever is outstanding: each is a fresh datagram, and each answer is news.
constexpr Milliseconds kKeepAliveInterval{500};
// ENet sends a lost packet again after about one round trip, and doubles the wait with every loss. On a
// lossy line that leaves a turn waiting ever longer, so here the wait stays at one round trip, within these
// bounds. Our packets are few and small: the resends cost little.
constexpr enet_uint32 kShortestResendMs = 200;
constexpr enet_uint32 kLongestResendMs = 3000;
// On a slow line the silence limit grows to this many round trips.
constexpr int kSilenceInRoundTrips = 4;
constexpr int kServerSocketBuffer = 4 << 20;

// Well above the largest message: an oversized one must get through for its sender to be dropped.
constexpr std::size_t kMaxPacketSize = 64 << 10;
// Bounds the memory that one connection can tie up, in each direction.
constexpr std::size_t kMaxBacklog = 1 << 20;
// Keeps a flood of datagrams from holding service() for ever.
constexpr int kMaxRoundsPerService = 8;
// A small share of a server's connections, so that no single sender can take them all. Handshakes under way
// count too.
constexpr std::size_t kMaxConnectionsPerAddress = 32;
// ENet walks every slot of a host each time it sends, busy or not, and gives a new connection the first free
// one. So it is shown only the slots up to the last busy one and this many more: as many datagrams as it
// reads in one go, so that each of them could open a connection.
constexpr std::size_t kSpareSlots = 256;

struct Connection {
    ConnectionId id = kNoConnection;
    // Any datagram from the peer: an acknowledgement, a ping, a resend or new data.
    enet_uint32 heardAt = 0;
    enet_uint32 pingedAt = 0;
    std::size_t unacknowledgedBytes = 0;
    // One that has not finished yet, told apart from an earlier one in the same slot by its id.
    struct Handshake {
        enet_uint32 connectId;
        enet_uint32 seenAt;
    };
    std::optional<Handshake> handshake;
};

// ENet's own estimate of the time after which a packet is lost: the mean round trip and four deviations.
enet_uint32 resendIntervalOf(const ENetPeer& peer) {
    return peer.roundTripTime + 4 * peer.roundTripTimeVariance;
}

Milliseconds silenceLimitOf(const ENetPeer& peer) {
    return std::max(kSilenceLimit, Milliseconds(kSilenceInRoundTrips * resendIntervalOf(peer)));
}

// Runs before ENet reads a datagram. The header names the peer it is for, which ENet checks against the
// sender's address; so do we, so that nobody else can keep a connection alive.
int ENET_CALLBACK noteArrival(ENetHost* host, ENetEvent*) {
    enet_uint16 header = 0;
    if (host->receivedDataLength < sizeof header) return 0;
    std::memcpy(&header, host->receivedData, sizeof header);
    const enet_uint16 peerId =
        ENET_NET_TO_HOST_16(header) & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if (peerId >= host->peerCount) return 0;
    ENetPeer& peer = host->peers[peerId];
    if (peer.state == ENET_PEER_STATE_DISCONNECTED || peer.address.host != host->receivedAddress.host ||
        peer.address.port != host->receivedAddress.port) {
        return 0;
    }
    static_cast<Connection*>(peer.data)->heardAt = host->serviceTime;
    return 0;
}

// Keeps each packet's wait for an acknowledgement at about one round trip.
void boundResends(ENetPeer& peer) {
    const enet_uint32 longest = std::clamp(resendIntervalOf(peer), kShortestResendMs, kLongestResendMs);
    ENetList& sent = peer.sentReliableCommands;
    for (ENetListIterator node = enet_list_begin(&sent); node != enet_list_end(&sent);
         node = enet_list_next(node)) {
        auto& command = *reinterpret_cast<ENetOutgoingCommand*>(node);
        command.roundTripTimeout = std::min(command.roundTripTimeout, longest);
    }
    if (!enet_list_empty(&sent)) {
        const auto& first = *reinterpret_cast<const ENetOutgoingCommand*>(enet_list_front(&sent));
        const enet_uint32 due = first.sentTime + first.roundTripTimeout;
        if (static_cast<std::int32_t>(due - peer.nextTimeout) < 0) peer.nextTimeout = due;
    }
}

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

    State(ENetHost* host, Clock clock) : host(host), clock(std::move(clock)), slots(host->peerCount) {
        for (std::size_t i = 0; i < host->peerCount; ++i) {
            host->peers[i].data = &slots[i];
        }
        host->intercept = noteArrival;
        lookedAroundAt = synchroniseClock();
        fitSlots();
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        host->peerCount = slots.size();
        enet_host_destroy(host);
    }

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
        connection.heardAt = connection.pingedAt = synchroniseClock();
        peers[connection.id] = peer;
        limitTimeouts(*peer);
    }

    // ENet gives a peer up when nothing has been acknowledged for a while, however much else arrives. Ours
    // is the test that counts, and follows what arrives: ENet's waits twice as long.
    static void limitTimeouts(ENetPeer& peer) {
        const auto lateLimit = static_cast<enet_uint32>(2 * silenceLimitOf(peer).count());
        enet_peer_timeout(&peer, 0, lateLimit, lateLimit);
    }

    // ENet slows a line down when its round trips vary, and on a mobile line they always do. Our traffic is
    // small, and its pings must not wait behind anything.
    static void keepFullThrottle(ENetPeer& peer) {
        enet_peer_throttle_configure(&peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                     ENET_PEER_PACKET_THROTTLE_SCALE, 0);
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
            keepFullThrottle(*event.peer);
            events.push_back({Event::Kind::Opened, connection.id, {}, Error::None, event.peer->address.host});
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            const enet_uint8* data = event.packet->data;
            events.push_back({Event::Kind::Received, connection.id, {data, data + event.packet->dataLength}});
            enet_packet_destroy(event.packet);
        } else if (connection.id != kNoConnection) {
            events.push_back({Event::Kind::Closed, connection.id, {}, reasonFrom(event.data)});
            forget(event.peer);
        }
    }

    // Looks at the busy slots whose turn has come since the last look, so that each is looked at about
    // every kHealthCheckInterval.
    void lookAround(std::vector<Event>& events) {
        const enet_uint32 now = synchroniseClock();
        const auto elapsed = std::max<std::int64_t>(static_cast<std::int32_t>(now - lookedAroundAt), 0);
        lookedAroundAt = now;
        lookDebt += elapsed * static_cast<std::int64_t>(busySlots);
        const auto due = static_cast<std::size_t>(lookDebt / kHealthCheckInterval.count());
        lookDebt %= kHealthCheckInterval.count();
        for (std::size_t looks = std::min(due, busySlots); looks > 0; --looks) {
            if (nextLook >= busySlots) nextLook = 0;
            lookAt(host->peers[nextLook++], now, events);
        }
    }

    void lookAt(ENetPeer& peer, enet_uint32 now, std::vector<Event>& events) {
        Connection& connection = connectionOf(&peer);
        if (connection.id == kNoConnection) return lookAtHandshake(peer, connection, now);
        connection.handshake.reset();
        const Milliseconds silence(static_cast<std::int32_t>(now - connection.heardAt));
        if (silence >= silenceLimitOf(peer) || connection.unacknowledgedBytes > kMaxBacklog) {
            events.push_back({Event::Kind::Closed, connection.id, {}, Error::TimedOut});
            drop(&peer, Error::TimedOut);
            return;
        }
        // A handshake is resent like any packet, and has no more time than the silence limit.
        boundResends(peer);
        limitTimeouts(peer);
        if (peer.state != ENET_PEER_STATE_CONNECTED) return;
        // The looks at a connection come about kHealthCheckInterval apart, never exactly: it is pinged at
        // the one nearest to its time.
        const Milliseconds sincePing(static_cast<std::int32_t>(now - connection.pingedAt));
        if (sincePing >= kKeepAliveInterval - kHealthCheckInterval / 2) {
            enet_peer_ping(&peer);
            connection.pingedAt = now;
        }
    }

    // ENet keeps a slot for a handshake that is never finished for half a minute, so one sender could hold
    // them all. A client gives its handshake up after kSilenceLimit, and so do we.
    void lookAtHandshake(ENetPeer& peer, Connection& connection, enet_uint32 now) {
        if (peer.state == ENET_PEER_STATE_DISCONNECTED) {
            connection.handshake.reset();
        } else if (!connection.handshake || connection.handshake->connectId != peer.connectID) {
            connection.handshake = {peer.connectID, now};
            boundResends(peer);
        } else if (Milliseconds(static_cast<std::int32_t>(now - connection.handshake->seenAt)) >=
                   kSilenceLimit) {
            enet_peer_reset(&peer);
            connection.handshake.reset();
        } else {
            boundResends(peer);
        }
    }

    // Shows ENet the slots up to the last busy one, and kSpareSlots more.
    void fitSlots() {
        busySlots = host->peerCount;
        while (busySlots > 0 && host->peers[busySlots - 1].state == ENET_PEER_STATE_DISCONNECTED) {
            --busySlots;
        }
        host->peerCount = std::min(slots.size(), busySlots + kSpareSlots);
    }

    bool isReadableWithin(Milliseconds limit) const {
        pollfd socket{.fd = host->socket, .events = POLLIN};
        return poll(&socket, 1, static_cast<int>(limit.count())) > 0;
    }

    ENetHost* host;
    Clock clock;
    std::vector<Connection> slots;  // one for each of the host's peers, though ENet is shown fewer
    std::unordered_map<ConnectionId, ENetPeer*> peers;
    ConnectionId lastId = kNoConnection;
    enet_uint32 lookedAroundAt = 0;
    std::int64_t lookDebt = 0;  // in milliseconds times slots: looks owed, times kHealthCheckInterval
    std::size_t nextLook = 0;
    std::size_t busySlots = 0;  // up to the last that is not disconnected
};

std::unique_ptr<Transport> Transport::listen(Address address, Clock clock) {
    const ENetAddress local{address.host, address.port};
    auto state = State::create(&local, ENET_PROTOCOL_MAXIMUM_PEER_ID, std::move(clock));
    if (!state) return nullptr;
    state->host->duplicatePeers = kMaxConnectionsPerAddress;
    enet_socket_set_option(state->host->socket, ENET_SOCKOPT_RCVBUF, kServerSocketBuffer);
    enet_socket_set_option(state->host->socket, ENET_SOCKOPT_SNDBUF, kServerSocketBuffer);
    return std::unique_ptr<Transport>(new Transport(std::move(state)));
}

std::unique_ptr<Transport> Transport::connect(Address address, Clock clock, std::optional<Address> from) {
    const ENetAddress remote{address.host, address.port};
    const ENetAddress local{from ? from->host : 0, from ? from->port : std::uint16_t{0}};
    auto state = State::create(from ? &local : nullptr, 1, std::move(clock));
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
    // Before ENet's send, which takes the pings along.
    state->lookAround(events);
    for (int round = 0; round < kMaxRoundsPerService; ++round) {
        state->fitSlots();
        state->synchroniseClock();
        // With an event to fill, ENet stops reading at a connection that opens. Without one it would read on,
        // but hold the connection's first packets, if they came with it, for not yet connected: they would
        // wait a round trip for a resend. A failure concerns one datagram, and must not keep the others
        // waiting.
        ENetEvent event;
        const int result = enet_host_service(state->host, &event, 0);
        if (result > 0) state->translate(event, events);
        while (enet_host_check_events(state->host, &event) > 0) {
            state->translate(event, events);
        }
        if (result == 0 || !state->isReadableWithin(Milliseconds(0))) break;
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
