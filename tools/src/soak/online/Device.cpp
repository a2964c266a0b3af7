#include "tools/src/soak/online/Device.h"

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/core/WallClock.h"
#include "tools/src/soak/Soak.h"

namespace soak::online {
namespace {

template <class Message>
void post(int line, const Message& message) {
    static_assert(std::is_trivially_copyable_v<Message>);
    send(line, &message, sizeof message, MSG_NOSIGNAL);
}

template <class Message>
Message await(int line) {
    Message message{};
    require(TEMP_FAILURE_RETRY(recv(line, &message, sizeof message, 0)) == sizeof message,
            "a game has crashed");
    return message;
}

int runGame(const Contestant::Setup& setup, const TestBackend& backend, int line) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    try {
        Contestant(setup, backend, [line](const Status& status) {
            post(line, status);
            const auto order = await<Order>(line);
            if (order != Order::Wake) return order;
            // The time that passed outside; the game's own timers saw none of it.
            engine::wallClock().advance(await<float>(line));
            return Order::CarryOn;
        }).play();
        return EXIT_SUCCESS;
    } catch (const std::exception& violation) {
        Status status;
        status.violation.assign(violation.what());
        post(line, status);
        return EXIT_FAILURE;
    }
}

}  // namespace

Device::Device(const Contestant::Setup& setup, const TestBackend& backend) {
    int ends[2];
    require(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) == 0, "no socket for a game");
    std::fflush(nullptr);
    pid = fork();
    require(pid >= 0, "no process for a game");
    if (pid == 0) std::exit(runGame(setup, backend, ends[1]));
    close(ends[1]);
    line = ends[0];
}

Device::~Device() {
    if (pid != 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    close(line);
}

Status Device::awaitStatus() {
    const auto status = await<Status>(line);
    require(status.violation.text().empty(), status.violation.text());
    return status;
}

void Device::give(Order order) {
    post(line, order);
}

void Device::wake(float seconds) {
    give(Order::Wake);
    post(line, seconds);
}

void Device::finish() {
    give(Order::Finish);
    int ending = 0;
    waitpid(std::exchange(pid, 0), &ending, 0);
    require(ending == 0, "a game did not close cleanly");
}

}  // namespace soak::online
