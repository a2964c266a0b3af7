#include "tests/rig/RelayProcess.h"

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace {

// The order of a round is the owner's time, in milliseconds; the answer, once it has run, is the port.
using Order = std::int64_t;
using Answer = std::uint16_t;
constexpr int kOwnLine = 3;

bool readAll(int line, void* into, std::size_t size) {
    return TEMP_FAILURE_RETRY(recv(line, into, size, 0)) == static_cast<ssize_t>(size);
}

[[noreturn]] void serve(relay::ServerConfig config, int line) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // It holds nothing of its owner's: not the sockets of the cables, nor those of the games.
    dup2(line, kOwnLine);
    close_range(kOwnLine + 1, ~0U, 0);
    Order now = 0;
    config.clock = [&now] { return relay::Milliseconds(now); };
    // The first order comes before the start, so that the clock reads right from the first.
    if (!readAll(kOwnLine, &now, sizeof now)) _exit(EXIT_FAILURE);
    const std::unique_ptr<relay::Server> server = relay::Server::start(config);
    if (!server) _exit(EXIT_FAILURE);
    for (;;) {
        server->service();
        const Answer port = server->port();
        send(kOwnLine, &port, sizeof port, MSG_NOSIGNAL);
        if (!readAll(kOwnLine, &now, sizeof now)) _exit(EXIT_SUCCESS);
    }
}

}  // namespace

RelayProcess::RelayProcess(relay::Clock clock, relay::ServerConfig config)
    : clock(std::move(clock)), config(std::move(config)) {
    this->config.port = 0;
    start();
    step();
}

RelayProcess::~RelayProcess() {
    kill();
}

void RelayProcess::start() {
    if (pid != 0) throw std::logic_error("The relay process is running");
    config.port = port;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        throw std::runtime_error("no socket");
    std::fflush(nullptr);
    pid = fork();
    if (pid < 0) throw std::runtime_error("no process for a relay");
    if (pid == 0) serve(config, ends[1]);
    close(ends[1]);
    line = ends[0];
}

void RelayProcess::kill() {
    if (pid == 0) return;
    ::kill(pid, SIGKILL);
    waitpid(std::exchange(pid, 0), nullptr, 0);
    close(std::exchange(line, -1));
    stepping = false;
}

void RelayProcess::step() {
    beginStep();
    finishStep();
}

void RelayProcess::beginStep() {
    pumpCables();
    if (pid == 0) return;
    const Order now = clock().count();
    stepping = send(line, &now, sizeof now, MSG_NOSIGNAL) == sizeof now;
}

void RelayProcess::finishStep() {
    if (std::exchange(stepping, false)) {
        Answer bound = 0;
        if (!readAll(line, &bound, sizeof bound)) {
            // It could not start: the port was taken meanwhile, or the process died by itself.
            kill();
            throw std::runtime_error("a relay process has died");
        }
        port = bound;
    }
    pumpCables();
}

void RelayProcess::pumpCables() {
    for (Cable& cable : cables) {
        cable.pump();
    }
}
