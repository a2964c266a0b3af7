#include "tests/driver/DeadEnd.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

DeadEnd::DeadEnd(Kind kind) : descriptor(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    // A bound port refuses, yet nobody else can take it. A listening one connects, though nobody accepts.
    if (bind(descriptor, generic, size) != 0 || getsockname(descriptor, generic, &size) != 0 ||
        (kind == Stalls && listen(descriptor, SOMAXCONN) != 0)) {
        throw std::runtime_error("No loopback port could be had.");
    }
    port = ntohs(address.sin_port);
}

DeadEnd::~DeadEnd() {
    close(descriptor);
}

std::string DeadEnd::url() const {
    return "http://127.0.0.1:" + std::to_string(port) + "/parse";
}
