/*
 * Plays one client of the relay: once the relay is first heard from, it sends a hello and then a
 * ready-made request, one time each, and notes from later events whether a seat was answered for
 * and granted.
 */
#include "tests/rig/SeatThief.h"

#include <utility>

#include "relay/wire/Address.h"

SeatThief::SeatThief(const std::string& host, std::uint16_t port, relay::Clock clock, relay::Hello hello,
                     relay::Bytes request)
    : transport(relay::Transport::connect(*relay::resolve(host, port), std::move(clock))),
      hello(std::move(hello)),
      request(std::move(request)) {}

void SeatThief::service() {
    for (const relay::Transport::Event& event : transport->service()) {
        line = event.connection;
        const std::optional<relay::ServerMessage> answer = relay::decodeServerMessage(event.packet);
        const auto* seat = answer ? std::get_if<relay::SeatAnswer>(&*answer) : nullptr;
        answered = answered || seat;
        seated = seated || (seat && seat->error == relay::Error::None);
    }
    // Before the first event sent stays false, so early calls use nothing up.
    if (line == relay::kNoConnection || std::exchange(sent, true)) return;
    transport->send(line, *relay::encode(hello));
    transport->send(line, request);
}
