/*
 * Stands between one device and a server on loopback and forwards UDP datagrams with loss, delay,
 * jitter and duplicates drawn from one generator. Each pump drains the device's socket, then the
 * sockets facing the server, and hands every datagram to carry, which drops it or queues it by due
 * time. The same pump then sends what the clock says is due. The sockets are non-blocking and
 * there is no thread, so nothing moves between pumps.
 */
#include "tests/rig/Cable.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr std::size_t kMaxDatagram = 4096;

// The port comes in host order, but the host must already be in network order, as htonl and
// inet_addr give it.
sockaddr_in loopback(std::uint16_t port, std::uint32_t host = htonl(INADDR_LOOPBACK)) {
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {host}};
}

int openSocket(std::uint32_t host = htonl(INADDR_LOOPBACK)) {
    const int opened = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_in any = loopback(0, host);
    if (opened < 0 || bind(opened, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        std::perror("Cable");
        std::abort();
    }
    return opened;
}

struct Arrival {
    std::uint16_t fromPort;
    std::vector<std::uint8_t> bytes;
};

std::optional<Arrival> receive(int socket) {
    std::array<std::uint8_t, kMaxDatagram> buffer;
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t size =
        recvfrom(socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
    // With nothing waiting, the non-blocking call fails too, and that is what ends the loops in
    // pump.
    if (size < 0) return std::nullopt;
    return Arrival{ntohs(from.sin_port), {buffer.begin(), buffer.begin() + size}};
}

}  // namespace

Cable::Cable(std::uint16_t serverPort, relay::Clock clock, const std::string& from)
    : serverPort(serverPort),
      clock(std::move(clock)),
      fromHost(inet_addr(from.c_str())),
      deviceSide(openSocket()) {}

Cable::~Cable() {
    close(deviceSide);
    for (const auto& [port, socket] : serverSides) {
        close(socket);
    }
}

std::string Cable::address() const {
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    getsockname(deviceSide, reinterpret_cast<sockaddr*>(&bound), &length);
    return "127.0.0.1:" + std::to_string(ntohs(bound.sin_port));
}

void Cable::setLoss(double towardsServer, double towardsDevice) {
    lossTowardsServer = towardsServer;
    lossTowardsDevice = towardsDevice;
}

void Cable::pump() {
    while (auto arrival = receive(deviceSide)) {
        const auto [side, isNew] = serverSides.try_emplace(arrival->fromPort);
        // try_emplace leaves 0 for a new port until its socket is opened here. Keeping one socket
        // per device port gives the server a steady peer address and shows which device port an
        // answer belongs to.
        if (isNew) side->second = openSocket(fromHost);
        carry(lossTowardsServer, side->second, serverPort, std::move(arrival->bytes));
    }
    for (const auto& [devicePort, socket] : serverSides) {
        while (auto arrival = receive(socket)) {
            ++fromServer;
            carry(lossTowardsDevice, deviceSide, devicePort, std::move(arrival->bytes));
        }
    }
    // Equal due times keep their order of insertion, so without jitter nothing is overtaken. A
    // datagram queued above with no delay already leaves in this pass.
    for (; !inFlight.empty() && inFlight.begin()->first <= clock(); inFlight.erase(inFlight.begin())) {
        const Datagram& datagram = inFlight.begin()->second;
        const sockaddr_in to = loopback(datagram.port);
        sendto(datagram.socket, datagram.bytes.data(), datagram.bytes.size(), 0,
               reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
}

void Cable::carry(double loss, int socket, std::uint16_t port, std::vector<std::uint8_t> bytes) {
    // A lost datagram never reaches `seen`, though pump has already counted it in fromServer. Loss
    // is decided only here, so what is already in flight still arrives after a cut.
    if (std::bernoulli_distribution(loss)(random)) return;
    seen.push_back(bytes);
    const auto due = [this] {
        const auto spread =
            std::uniform_int_distribution<std::int64_t>(-jitter.count(), jitter.count())(random);
        // With a delay of 20 and a jitter of 30 the sum runs from -10 to 50, and the negative part
        // becomes 0, so nothing is due in the past.
        return clock() + std::max(delay + relay::Milliseconds(spread), relay::Milliseconds(0));
    };
    if (std::bernoulli_distribution(duplicates)(random))
        inFlight.emplace(due(), Datagram{socket, port, bytes});
    inFlight.emplace(due(), Datagram{socket, port, std::move(bytes)});
}
