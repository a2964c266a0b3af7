#pragma once

#include <enet/enet.h>

#include <variant>

#include "relay/wire/Address.h"
#include "relay/wire/Codec.h"
#include "tools/src/bench/relay/Seat.h"

namespace bench {

// A player of the bare forwarder: ENet alone, sending what the relay's client sends for an event.
class BareSeat : public Seat {
public:
    // The two seats of a match give the forwarder the same `match`, by which it pairs them.
    BareSeat(relay::Address forwarder, relay::Address from, enet_uint32 match) {
        const ENetAddress local{from.host, from.port};
        host = enet_host_create(&local, 1, 1, 0, 0);
        const ENetAddress remote{forwarder.host, forwarder.port};
        peer = host ? enet_host_connect(host, &remote, 1, match) : nullptr;
    }
    ~BareSeat() override {
        if (peer && opened) enet_peer_disconnect_now(peer, 0);
        if (host) enet_host_destroy(host);
    }

    // False once the connection has failed.
    bool isOpening() const { return peer && !opened && !ended; }
    bool isConnected() const override { return opened && !ended; }

    void raise(const relay::Table& content) override {
        const auto packet = relay::encode(relay::RaiseEvent{1, content});
        if (!packet || !isConnected()) return;
        enet_peer_send(peer, 0,
                       enet_packet_create(packet->data(), packet->size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(host);
    }

    void service(std::vector<relay::Table>& arrivals) override {
        if (!host) return;
        ENetEvent event;
        for (int result = enet_host_service(host, &event, 0); result > 0;
             result = enet_host_check_events(host, &event)) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) opened = true;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) ended = true;
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            const auto message = relay::decodeClientMessage({event.packet->data, event.packet->dataLength});
            if (const auto* raised = message ? std::get_if<relay::RaiseEvent>(&*message) : nullptr) {
                arrivals.push_back(raised->content);
            }
            enet_packet_destroy(event.packet);
        }
    }

private:
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool opened = false;
    bool ended = false;
};

}  // namespace bench
