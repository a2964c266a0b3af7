/*
 * Turns the text of a store's address into its parts, and the parts back into a text for the log.
 * parse() first settles which form it has, then strips the text from the outside in: scheme,
 * query, login, and at last the host and port or the socket's path. Each step works on what the
 * one before left in `rest`, so their order matters. Any part that does not read makes the whole
 * address fail.
 */
#include "relay/server/StoreAddress.h"

#include <charconv>
#include <string_view>

namespace relay {
namespace {

constexpr std::string_view kAuthority = "ca=";

// The whole text must be a number from 1 to 65535: "6379x" leaves `end` short of `last`, and 65536
// still fits in `unsigned`, so the range test sees it before the cast could turn it into 0.
std::optional<std::uint16_t> portOf(const std::string& text) {
    unsigned port = 0;
    const char* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, port);
    if (text.empty() || error != std::errc() || end != last || port == 0 || port > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(port);
}

// "p%40ss" becomes "p@ss". A '%' without two hexadecimal digits after it fails the text, and a '+'
// stays as it is.
std::optional<std::string> percentDecoded(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        unsigned byte = 0;
        if (i + 2 >= text.size()) return std::nullopt;
        const auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, byte, 16);
        if (error != std::errc() || end != text.data() + i + 3) return std::nullopt;
        decoded += static_cast<char>(byte);
        i += 2;
    }
    return decoded;
}

// HOST:PORT, the last colon parting them.
bool readHostAndPort(const std::string& text, StoreAddress& address) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    const std::optional<std::uint16_t> port = portOf(text.substr(colon + 1));
    if (!port) return false;
    address.host = text.substr(0, colon);
    // An IPv6 address stands in brackets, which are no part of it.
    if (address.host.starts_with('[') && address.host.ends_with(']'))
        address.host = address.host.substr(1, address.host.size() - 2);
    address.port = *port;
    return !address.host.empty();
}

}  // namespace

std::optional<StoreAddress> StoreAddress::parse(const std::string& text) {
    StoreAddress address;
    const std::size_t scheme = text.find("://");
    if (scheme == std::string::npos) {
        // A slash is looked for before any colon, so a path such as "/run/a:1" is not split into a
        // host and a port.
        if (text.find('/') != std::string::npos) {
            address.socketPath = text;
            return address;
        }
        if (!readHostAndPort(text, address)) return std::nullopt;
        return address;
    }
    const std::string kind = text.substr(0, scheme);
    if (kind != "redis" && kind != "rediss" && kind != "unix") return std::nullopt;
    std::string rest = text.substr(scheme + 3);
    if (kind == "rediss") {
        address.tls = true;
        // The query may name the authority, as the only thing it holds.
        const std::size_t query = rest.find('?');
        // The query goes first, so that an '@' or ':' in the authority's file name is not taken
        // for part of the login or the port.
        if (query != std::string::npos) {
            const std::string setting = rest.substr(query + 1);
            rest = rest.substr(0, query);
            const std::optional<std::string> authority =
                setting.starts_with(kAuthority) ? percentDecoded(setting.substr(kAuthority.size()))
                                                : std::nullopt;
            if (!authority || authority->empty()) return std::nullopt;
            address.authority = *authority;
        }
    }
    // The last '@' ends the login, since a path may hold one and a password holds none unencoded.
    const std::size_t at = kind == "unix" ? rest.find("@/") : rest.rfind('@');
    if (at != std::string::npos) {
        const std::string login = rest.substr(0, at);
        rest = rest.substr(at + 1);
        const std::size_t colon = login.find(':');
        const std::optional<std::string> user = percentDecoded(login.substr(0, colon));
        if (!user) return std::nullopt;
        address.user = *user;
        // Split before decoding, so an encoded colon stays inside its part. "u:" gives a password
        // that is present but empty, while "u" gives none.
        if (colon != std::string::npos) {
            address.password = percentDecoded(login.substr(colon + 1));
            if (!address.password) return std::nullopt;
        }
    }
    if (kind == "unix") {
        if (!rest.starts_with('/')) return std::nullopt;
        address.socketPath = rest;
        return address;
    }
    if (!readHostAndPort(rest, address)) return std::nullopt;
    return address;
}

std::string StoreAddress::describe() const {
    // Puts back the brackets that parsing took off, without which the port could not be told from
    // an IPv6 address.
    const std::string bracketed = host.find(':') == std::string::npos ? host : '[' + host + ']';
    const std::string place = socketPath.empty() ? bracketed + ':' + std::to_string(port) : socketPath;
    const std::string query = authority.empty() ? "" : "?" + std::string(kAuthority) + authority;
    if (user.empty() && !password) return tls ? "rediss://" + place + query : place;
    const char* const scheme = tls ? "rediss://" : socketPath.empty() ? "redis://" : "unix://";
    return scheme + user + (password ? ":***" : "") + '@' + place + query;
}

}  // namespace relay
