#pragma once

#include <string>
#include <vector>

namespace supervisor {

/// A server that games share, as run.sh names it. All its files lie in the folder of the services, which is
/// the working directory of the supervisor and of the commands that talk to it, and they name them relative
/// to it.
struct Service {
    /// Of the services' files, absolute.
    std::string folder;
    /// Where the game that started it was, and so where the server runs.
    std::string callersFolder;
    /// "backend", "relay": the stem of its files.
    std::string name;
    /// Tried first. When the server cannot take it, it is asked for any free port.
    int usualPort = 0;
    /// What the player goes without when the server is not running: "online matches cannot be played".
    std::string loss;
    /// The server and its options, to which "--port N" is added. It says "listening on ADDRESS:PORT" once it
    /// listens.
    std::vector<std::string> command;

    /// Held by the supervisor for as long as it lives, its server's stop included.
    std::string lockFile() const { return name + ".lock"; }
    /// Held by a game while it joins, so that only one at a time may start a supervisor.
    std::string gateFile() const { return name + ".gate"; }
    /// Where the supervisor takes requests.
    std::string socketFile() const { return name + ".supervisor"; }
    /// What the server has said.
    std::string logFile() const { return name + ".log"; }
    /// The port of the running server, or 1 when there is none, for whoever needs to reach it from outside.
    std::string portFile() const { return name + ".port"; }
};

/// The port of a server that is not running: it refuses every connection.
constexpr int kNoServer = 1;

}  // namespace supervisor
