#include "Game.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>

#include <charconv>
#include <cstdio>
#include <thread>

#include "Lines.h"
#include "Processes.h"

namespace supervisor {

namespace {

/// A supervisor that ends before it has answered has failed; one that was stopping as it was asked has not.
constexpr int kMostStarts = 3;
constexpr milliseconds kRetryPause{10};
/// A server may take this long to stop before the last game goes without it.
constexpr milliseconds kStopPatience{20000};
constexpr milliseconds kForever{-1};

/// The supervisor, in a session of its own: a Ctrl-C in this game's terminal must not stop it under another
/// game. It keeps only the standard error, on which it tells the player what went wrong.
pid_t startSupervisor(const Service& service, pid_t game) {
    const pid_t child = fork();
    if (child != 0) return child;
    setsid();
    const int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, STDIN_FILENO);
    dup2(nothing, STDOUT_FILENO);
    // Whatever locks the game holds are the game's: a supervisor that kept one would hold it past the game.
    close_range(STDERR_FILENO + 1, ~0U, 0);
    if (chdir(service.callersFolder.c_str()) != 0) _exit(EXIT_FAILURE);
    std::vector<std::string> words{"brimstall-supervisor",
                                   service.folder,
                                   "serve",
                                   std::to_string(game),
                                   service.name,
                                   std::to_string(service.usualPort),
                                   service.loss};
    words.insert(words.end(), service.command.begin(), service.command.end());
    execute(words, "/proc/self/exe");
}

/// The answer, or nothing when nobody took the request.
std::optional<std::string> ask(const Service& service, const Request& request, milliseconds patience) {
    const Descriptor connection = connectTo(service.socketFile());
    if (!connection || !writeLine(connection.get(), format(request))) return std::nullopt;
    return readLine(connection.get(), patience);
}

std::optional<int> portIn(const std::string& answer) {
    constexpr std::string_view kPrefix = "port ";
    if (!answer.starts_with(kPrefix)) return std::nullopt;
    int port = 0;
    const char* end = answer.data() + answer.size();
    const auto [last, error] = std::from_chars(answer.data() + kPrefix.size(), end, port);
    if (error != std::errc() || last != end) return std::nullopt;
    return port;
}

bool hasEnded(pid_t child) {
    return waitpid(child, nullptr, WNOHANG) == child;
}

}  // namespace

int join(const Service& service, pid_t game) {
    const Descriptor gate(open(service.gateFile().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    while (gate && flock(gate.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    pid_t started = -1;
    int starts = 0;
    for (;;) {
        // A supervisor that is stopping closes the connection unanswered.
        if (const std::optional<std::string> answer = ask(service, {"join", game}, kForever)) {
            if (const std::optional<int> port = portIn(*answer)) {
                std::printf("%i\n", *port);
                return EXIT_SUCCESS;
            }
        }
        if (started > 0 && hasEnded(started)) started = -1;
        if (started < 0) {
            if (starts++ == kMostStarts) break;
            started = startSupervisor(service, game);
        }
        std::this_thread::sleep_for(kRetryPause);
    }
    std::fprintf(stderr, "The local %s is not running, so %s.\n", service.name.c_str(), service.loss.c_str());
    std::printf("%i\n", kNoServer);
    return EXIT_SUCCESS;
}

int leave(const Service& service, pid_t game) {
    const auto start = std::chrono::steady_clock::now();
    // Without an answer the supervisor has already gone, or takes too long.
    if (!ask(service, {"leave", game}, kStopPatience) &&
        std::chrono::steady_clock::now() - start >= kStopPatience) {
        std::fprintf(stderr, "The local %s is slow to stop.\n", service.name.c_str());
    }
    return EXIT_SUCCESS;
}

}  // namespace supervisor
