#pragma once

#include <sys/types.h>

#include <map>
#include <vector>

#include "Descriptor.h"
#include "Service.h"

namespace supervisor {

/// Keeps one server for the games that have joined it, and stops it when the last has left or ended.
///
/// It counts processes, not connections: a game names the process whose life its use lasts, and the kernel
/// says when that process ends, however it ends. One supervisor at a time holds a service's lock, from before
/// its server starts until after it has stopped, so that two servers never share a port or a data folder.
class Supervisor {
public:
    /// `firstGame` is the game that starts it.
    Supervisor(Service service, pid_t firstGame);

    /// Returns when the last game has gone and the server with it: the exit status.
    int run();

private:
    bool startOn(int wantedPort);
    void startServer();
    void serve();
    void answer(Descriptor connection);
    void serverEnded();
    void stopServer();
    void watch(pid_t game);
    void tellLoss() const;
    void publishPort() const;

    Service service;
    pid_t firstGame;
    Descriptor lock;
    Descriptor listener;
    Descriptor signals;
    /// Each game's process, as a descriptor that becomes readable when the process ends.
    std::map<pid_t, Descriptor> games;
    pid_t server = -1;
    Descriptor serverEnd;
    int port = kNoServer;
    /// The last game to leave hears that it has left once the server has stopped.
    std::vector<Descriptor> leaving;
};

}  // namespace supervisor
