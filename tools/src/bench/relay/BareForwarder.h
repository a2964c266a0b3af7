#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace bench {

// What the relay does for a match, on ENet alone and with the relay's settings: as many connections, one
// channel, the same socket buffers, no throttling; each packet goes on as it is to the other player of its
// match, whom the connection's data names. The relay's time beyond this one's is its own.
class BareForwarder {
public:
    static constexpr std::size_t kPeerCount = ENET_PROTOCOL_MAXIMUM_PEER_ID;
    static constexpr int kSocketBuffer = 4 << 20;
    // As the relay's time-outs, at their least: twice its silence limit.
    static constexpr enet_uint32 kTimeoutMs = 10000;

    // Zero when it cannot listen.
    std::uint16_t listen() {
        enet_initialize();
        const ENetAddress address{ENET_HOST_TO_NET_32(0x7f000001), 0};
        host = enet_host_create(&address, kPeerCount, 1, 0, 0);
        if (!host) return 0;
        enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, kSocketBuffer);
        enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, kSocketBuffer);
        return host->address.port;
    }

    // Waits up to `patience` for something to arrive.
    void service(enet_uint32 patience) {
        ENetEvent event;
        bool forwarded = false;
        for (int result = enet_host_service(host, &event, patience); result > 0;
             result = enet_host_check_events(host, &event)) {
            forwarded |= handle(event);
        }
        if (forwarded) enet_host_flush(host);
    }

private:
    bool handle(const ENetEvent& event) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                             ENET_PEER_PACKET_THROTTLE_SCALE, 0);
                enet_peer_timeout(event.peer, 0, kTimeoutMs, kTimeoutMs);
                seats[event.data].push_back(event.peer);
                event.peer->data = &seats[event.data];
                return false;
            case ENET_EVENT_TYPE_RECEIVE: {
                const auto& match = *static_cast<std::vector<ENetPeer*>*>(event.peer->data);
                for (ENetPeer* other : match) {
                    if (other != event.peer) enet_peer_send(other, 0, event.packet);
                }
                if (event.packet->referenceCount == 0) enet_packet_destroy(event.packet);
                return true;
            }
            default: return false;
        }
    }

    ENetHost* host = nullptr;
    std::unordered_map<enet_uint32, std::vector<ENetPeer*>> seats;  // by match
};

}  // namespace bench
