/*
 * Reads ports and finds IPv4 addresses, with a thread for the look-ups that may be slow.
 */
#include "relay/wire/Address.h"

#include <enet/enet.h>

#include <charconv>
#include <thread>

namespace relay {

// The whole text must be a number that fits: "65536" is out of range, "80x" leaves a rest, and an
// empty text or a sign is no number. "0" passes.
std::optional<std::uint16_t> parsePort(std::string_view text) {
    std::uint16_t port = 0;
    const char* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, port);
    if (error != std::errc() || end != last) return std::nullopt;
    return port;
}

std::optional<Address> resolve(const std::string& host, std::uint16_t port) {
    ENetAddress found{};
    if (enet_address_set_host(&found, host.c_str()) != 0) return std::nullopt;
    return Address{found.host, port};
}

std::future<std::optional<Address>> resolveLater(const std::string& server) {
    const std::size_t colon = server.rfind(':');
    const std::string host = server.substr(0, colon);
    const auto port = colon == std::string::npos ? kDefaultPort : parsePort(server.substr(colon + 1));

    std::promise<std::optional<Address>> promise;
    auto future = promise.get_future();
    ENetAddress dotted{};
    if (!port) {
        promise.set_value(std::nullopt);
    } else if (enet_address_set_host_ip(&dotted, host.c_str()) == 0) {
        promise.set_value(Address{dotted.host, *port});
    } else {
        // A detached thread, not std::async, whose future would wait in its destructor: here the
        // caller can drop the future without waiting for the name.
        std::thread([host, port, promise = std::move(promise)]() mutable {
            promise.set_value(resolve(host, *port));
        }).detach();
    }
    return future;
}

}  // namespace relay
