/*
 * Turns the command line into a Service and a game's process number, then plays one of three
 * parts: joining or leaving on behalf of a game, or serving as the supervisor itself. The
 * arguments are checked before anything is created on disk. The working directory changes to the
 * services' folder before any part starts, because the Service's file names are relative to it.
 */
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "Game.h"
#include "Supervisor.h"

namespace {

using namespace supervisor;

constexpr const char* kUsage =
    "usage: brimstall-supervisor FOLDER join GAME NAME USUAL_PORT LOSS COMMAND...\n"
    "       brimstall-supervisor FOLDER leave GAME NAME\n"
    "  Keeps one server NAME for all the games that have joined it, and stops it when the last one has left "
    "or\n"
    "  ended. GAME is the process whose life a game's use lasts. The first game starts the server as "
    "COMMAND\n"
    "  --port USUAL_PORT, or --port 0 if that fails, and waits until it says \"listening on ADDRESS:PORT\";\n"
    "  join prints PORT, or 1 when there is no server, in which case LOSS tells the player what is missing.\n"
    "  FOLDER holds the services' logs and locks.\n";

constexpr int kUsageError = 2;

// Takes the whole text or nothing: "80a", "-1" and an empty text are refused, while 0 passes. A
// port may be 0, which asks for any free one; main refuses 0 as a game.
std::optional<int> number(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || last != end || value < 0) return std::nullopt;
    return value;
}

int usageError() {
    std::fputs(kUsage, stderr);
    return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    const std::span<char*> arguments(argv + 1, argc - 1);
    if (arguments.size() < 4) return usageError();
    const std::string verb = arguments[1];
    const std::optional<int> game = number(arguments[2]);
    std::error_code failure;
    // Both folders must be read before the chdir below, after which the caller's folder could no
    // longer be told.
    Service service{.folder = std::filesystem::absolute(arguments[0], failure),
                    .callersFolder = std::filesystem::current_path(failure),
                    .name = arguments[3]};
    // "serve" is what startSupervisor passes when it runs this program again, with the same
    // arguments as "join".
    const bool starts = verb == "join" || verb == "serve";
    // A slash in the name would put the lock, socket and log outside the services' folder.
    if (!game || *game == 0 || service.name.find('/') != std::string::npos) return usageError();
    if (starts) {
        // Seven arguments are the six up to LOSS and at least one word of COMMAND.
        const std::optional<int> port = arguments.size() >= 7 ? number(arguments[4]) : std::nullopt;
        if (!port || *port > 65535) return usageError();
        service.usualPort = *port;
        service.loss = arguments[5];
        service.command.assign(arguments.begin() + 6, arguments.end());
    } else if (verb != "leave" || arguments.size() != 4) {
        return usageError();
    }

    // The result is not looked at here, because a folder that could not be made fails the chdir.
    std::filesystem::create_directories(service.folder, failure);
    if (chdir(service.folder.c_str()) != 0) {
        std::fprintf(stderr, "brimstall-supervisor: cannot use the folder %s\n", arguments[0]);
        return EXIT_FAILURE;
    }
    if (verb == "serve") return Supervisor(service, *game).run();
    if (verb == "join") return join(service, *game);
    return leave(service, *game);
}
