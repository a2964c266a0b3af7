/*
 * Carries one-line messages over Unix stream sockets, for both ends of the exchange. One side
 * listens, the other connects; then a request is formatted, written, read and parsed, and its
 * answer goes back the same way. A newline is the only mark of where a message ends. Failures come
 * back as an empty descriptor, nothing or false.
 */
#include "Lines.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <charconv>
#include <cstring>

namespace supervisor {

namespace {

/// No request or answer is longer.
constexpr std::size_t kLongestLine = 200;

/// Nothing when the path does not fit a socket's address.
std::optional<sockaddr_un> addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path exactly as long as the array is refused too, since the copy below takes the closing
    // null byte along.
    if (path.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

Descriptor newSocket() {
    return Descriptor(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
}

}  // namespace

std::string format(const Request& request) {
    return request.verb + " " + std::to_string(request.game);
}

std::optional<Request> parseRequest(const std::string& line) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) return std::nullopt;
    Request request{line.substr(0, space)};
    const char* digits = line.c_str() + space + 1;
    const char* end = line.c_str() + line.size();
    const auto [last, error] = std::from_chars(digits, end, request.game);
    // from_chars stops at the first character that is no digit, so "join 42x" leaves `last` short
    // of the end and is refused, as is "join " with no digits.
    if (error != std::errc() || last != end || request.game <= 0) return std::nullopt;
    if (request.verb != "join" && request.verb != "leave") return std::nullopt;
    return request;
}

Descriptor listenAt(const std::string& path) {
    const std::optional<sockaddr_un> address = addressOf(path);
    Descriptor listener = newSocket();
    if (!address || !listener) return {};
    // bind fails on a path that exists, even if nobody listens there any more. This also removes a
    // live listener's path, so the caller must hold the service's lock first, as Supervisor::run
    // does.
    unlink(path.c_str());
    // The folder is the player's own; the socket is for nobody else either.
    const mode_t mask = umask(0077);
    const bool bound =
        bind(listener.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    // The mask belongs to the whole process and would otherwise shape the files created later.
    umask(mask);
    if (!bound || listen(listener.get(), SOMAXCONN) != 0) return {};
    return listener;
}

Descriptor connectTo(const std::string& path) {
    const std::optional<sockaddr_un> address = addressOf(path);
    Descriptor connection = newSocket();
    if (!address || !connection) return {};
    if (connect(connection.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0)
        return {};
    return connection;
}

std::optional<std::string> readLine(int socket, milliseconds patience) {
    // One deadline covers the whole line, so a sender that trickles single letters cannot stretch
    // the patience.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::string line;
    // The newline has to be among the first 200 bytes: 199 letters and a newline pass, 200 letters
    // without one give nothing.
    while (line.size() < kLongestLine) {
        int wait = -1;
        if (patience.count() >= 0) {
            // Rounded up, so that a remaining 0.4 ms becomes a wait of 1 and not an early end.
            const auto left = std::chrono::ceil<milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            wait = static_cast<int>(left.count());
        }
        pollfd ready{.fd = socket, .events = POLLIN};
        const int polled = poll(&ready, 1, wait);
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return std::nullopt;
        char letter = 0;
        // Reading byte by byte takes nothing from the socket beyond the newline.
        const ssize_t got = recv(socket, &letter, 1, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        if (letter == '\n') return line;
        line += letter;
    }
    return std::nullopt;
}

bool writeLine(int socket, const std::string& line) {
    const std::string text = line + "\n";
    std::size_t sent = 0;
    while (sent < text.size()) {
        // A closed peer then shows as an error here instead of raising SIGPIPE. send may take only
        // part of the text, hence the loop.
        const ssize_t wrote = send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        sent += static_cast<std::size_t>(wrote);
    }
    return true;
}

bool isOwnUser(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

}  // namespace supervisor
