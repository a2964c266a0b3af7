/*
 * Serves short HTTP answers from non-blocking sockets, one request to a connection. listen() binds
 * the address and builds the page; after that everything happens inside serve(), which accepts
 * callers into a shared list and then lets attend() read from each and answer it through `render`.
 * A caller stays in the list between calls until attend() says that it is finished, and serve()
 * then closes its socket. Since time limits are looked at only there, serve() has to be called
 * regularly.
 */
#include "relay/server/StatusPage.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace relay {
namespace {

// In bytes. A caller that sends more is closed without an answer, which bounds the memory that one
// can take.
constexpr std::size_t kLongestRequest = 4096;
constexpr auto kPatience = std::chrono::seconds(1);
// Enough for a monitoring system that scrapes several relays at once.
constexpr std::size_t kMostCallers = 64;

const char* reasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 503: return "Service Unavailable";
        default: return "Bad Request";
    }
}

void sendAll(int socket, const std::string& text) {
    std::string_view rest = text;
    while (!rest.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would end
        // the process; MSG_DONTWAIT keeps a full send buffer from holding up the loop.
        const ssize_t sent = send(socket, rest.data(), rest.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent <= 0) return;  // A caller that does not read loses the rest.
        rest.remove_prefix(static_cast<std::size_t>(sent));
    }
}

}  // namespace

std::unique_ptr<StatusPage> StatusPage::listen(const std::string& address, Render render) {
    // The last colon, as an IPv6 host has its own: "[::1]:9100" parts into "[::1]" and "9100", and
    // getaddrinfo wants the host without its brackets.
    const std::size_t colon = address.rfind(':');
    if (colon == std::string::npos) return nullptr;
    std::string host = address.substr(0, colon);
    if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
    const addrinfo hints{.ai_flags = AI_PASSIVE | AI_NUMERICSERV, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), address.substr(colon + 1).c_str(), &hints, &found) != 0) return nullptr;
    int listener = -1;
    for (const addrinfo* each = found; each && listener < 0; each = each->ai_next) {
        listener = socket(each->ai_family, each->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int yes = 1;
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (listener >= 0 &&
            (bind(listener, each->ai_addr, each->ai_addrlen) != 0 || ::listen(listener, 16) != 0)) {
            close(listener);
            listener = -1;
        }
    }
    freeaddrinfo(found);
    if (listener < 0) return nullptr;
    // Asks the socket itself, since for port 0 the system has only now chosen the number.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &length);
    const std::uint16_t port =
        ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                          : reinterpret_cast<sockaddr_in&>(bound).sin_port);
    return std::unique_ptr<StatusPage>(new StatusPage(listener, port, std::move(render)));
}

StatusPage::StatusPage(int listener, std::uint16_t port, Render render)
    : listener(listener), boundPort(port), render(std::move(render)) {}

StatusPage::~StatusPage() {
    for (const Caller& caller : callers) {
        close(caller.socket);
    }
    close(listener);
}

void StatusPage::serve() {
    // The count is tested before accept4, so no socket is taken that has no place in the list;
    // further callers wait in the listener's queue until a later call.
    for (int socket; callers.size() < kMostCallers &&
                     (socket = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;) {
        callers.push_back({socket, {}, std::chrono::steady_clock::now()});
    }
    std::erase_if(callers, [this](Caller& caller) {
        if (!attend(caller)) return false;
        close(caller.socket);
        return true;
    });
}

bool StatusPage::attend(Caller& caller) {
    char buffer[1024];
    ssize_t received;
    while ((received = recv(caller.socket, buffer, sizeof buffer, 0)) > 0) {
        caller.request.append(buffer, static_cast<std::size_t>(received));
        if (caller.request.size() > kLongestRequest) return true;
    }
    // Tells "nothing more yet" from a caller that has closed or failed. Without a full head, only
    // the first is worth another round, and only while `since` is within kPatience.
    const bool waiting = received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    const std::size_t headEnd = caller.request.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return !waiting || std::chrono::steady_clock::now() - caller.since > kPatience;

    // "GET /path HTTP/1.1"; a query string is no part of the path.
    const std::string_view line = std::string_view(caller.request).substr(0, caller.request.find("\r\n"));
    Answer answer{.status = 400, .body = "Only GET is answered.\n"};
    if (line.starts_with("GET ")) {
        // With no second space the length wraps to a huge number, which substr cuts to the rest of
        // the line. "GET /a?b=1 HTTP/1.1" gives the target "/a?b=1" and the path "/a".
        const std::string_view target = line.substr(4, line.find(' ', 4) - 4);
        answer = render(target.substr(0, target.find('?')));
    }
    sendAll(caller.socket, "HTTP/1.1 " + std::to_string(answer.status) + ' ' + reasonOf(answer.status) +
                               "\r\nContent-Type: " + answer.contentType +
                               "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                               "\r\nConnection: close\r\n\r\n" + answer.body);
    // Finished even if sendAll() gave up early: what was not sent is not kept for another round.
    return true;
}

}  // namespace relay
