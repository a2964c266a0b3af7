#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace relay {

// Where the region's Redis is, and how to log in to it. Written as HOST:PORT or the path of a socket, as a
// local store needs no password, or as redis://[USER[:PASSWORD]@]HOST:PORT and
// unix://[USER[:PASSWORD]@]/PATH, as a host gives one, or as rediss://[USER[:PASSWORD]@]HOST:PORT[?ca=FILE]
// over TLS. The password is percent-encoded where it holds ':', '@', '?' or '%'.
struct StoreAddress {
    // Empty for a socket.
    std::string host;
    std::uint16_t port = 0;
    std::string socketPath;
    // Empty for the default user.
    std::string user;
    std::optional<std::string> password;
    // Over TLS, the server's certificate is checked against the authority in this file, or when it is empty
    // against the system's, and must name the host.
    bool tls = false;
    std::string authority;

    // Nothing for a text of none of those forms.
    static std::optional<StoreAddress> parse(const std::string& text);
    // As it may be logged: without its password.
    std::string describe() const;
};

}  // namespace relay
