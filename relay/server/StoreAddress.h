#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace relay {

// Where the region's Redis is, and how to log in to it. Written as HOST:PORT or the path of a socket, as a
// local store needs no password, or as redis://[USER[:PASSWORD]@]HOST:PORT and
// unix://[USER[:PASSWORD]@]/PATH, as a host gives one. The password is percent-encoded where it holds ':',
// '@' or '%'.
struct StoreAddress {
    // Empty for a socket.
    std::string host;
    std::uint16_t port = 0;
    std::string socketPath;
    // Empty for the default user.
    std::string user;
    std::optional<std::string> password;

    // Nothing for a text of none of those forms, or for TLS (rediss://), which this relay cannot speak.
    static std::optional<StoreAddress> parse(const std::string& text);
    // As it may be logged: without its password.
    std::string describe() const;
};

}  // namespace relay
