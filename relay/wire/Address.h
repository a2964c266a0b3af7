#pragma once

#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <string_view>

namespace relay {

inline constexpr std::uint16_t kDefaultPort = 5055;

// An IPv4 address, in network byte order, and a port.
struct Address {
    std::uint32_t host = 0;
    std::uint16_t port = 0;
};

std::optional<std::uint16_t> parsePort(std::string_view text);

// Looks a host name or a dotted address up, and waits for the answer.
std::optional<Address> resolve(const std::string& host, std::uint16_t port);

// The same for "host" or "host:port" without waiting: with the network down, a name can take many seconds to
// fail. A dotted address is ready at once. Dropping the future abandons the look-up.
std::future<std::optional<Address>> resolveLater(const std::string& server);

}  // namespace relay
