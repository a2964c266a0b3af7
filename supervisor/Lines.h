#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "Descriptor.h"

/// A game and its supervisor exchange single lines over a Unix socket: a request and its answer.
namespace supervisor {

using std::chrono::milliseconds;

/// What a game asks: "join PID" or "leave PID", PID being the process whose life the game's use lasts.
struct Request {
    std::string verb;
    pid_t game = 0;
};

std::string format(const Request& request);
/// Nothing for a line that is not a request.
std::optional<Request> parseRequest(const std::string& line);

/// Listens at the path, in place of whatever socket was left there.
Descriptor listenAt(const std::string& path);
/// Empty when nobody listens there.
Descriptor connectTo(const std::string& path);

/// The next line without its end, or nothing when the other side has closed, fails, or keeps silent for
/// `patience` (a negative patience waits for ever).
std::optional<std::string> readLine(int socket, milliseconds patience);
bool writeLine(int socket, const std::string& line);

/// Whether the other side of a connection runs as the same user as this process.
bool isOwnUser(int socket);

}  // namespace supervisor
