#include "Supervisor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <regex>
#include <sstream>

#include "Lines.h"
#include "Processes.h"

namespace supervisor {

namespace {

/// A game writes its request as soon as it has connected.
constexpr milliseconds kRequestPatience{1000};
constexpr milliseconds kAnnouncementPoll{10};
/// Of what the server said, what a player is shown when it has failed.
constexpr std::size_t kLinesShown = 12;

/// The port in the server's "listening on 127.0.0.1:5055", or nothing before it has said so. A server that
/// opens no port says port 0.
std::optional<int> announcedPort(const std::string& log) {
    static const std::regex kAnnouncement("listening on [0-9.]+:([0-9]{1,5})");
    std::smatch found;
    if (!std::regex_search(log, found, kAnnouncement)) return std::nullopt;
    const int port = std::stoi(found[1]);
    return port <= 65535 ? std::optional(port) : std::nullopt;
}

std::string contentsOf(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

sigset_t stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&signals, signal);
    return signals;
}

/// Runs in the child between fork and exec: the server as the supervisor's child, with its output in `log`.
[[noreturn]] void becomeServer(const Service& service, const std::vector<std::string>& command, int log,
                               pid_t supervisor) {
    // A supervisor that is killed takes its server with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != supervisor || chdir(service.callersFolder.c_str()) != 0) _exit(EXIT_FAILURE);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    std::signal(SIGPIPE, SIG_DFL);
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    execute(command);
}

}  // namespace

Supervisor::Supervisor(Service service, pid_t firstGame)
    : service(std::move(service)), firstGame(firstGame) {}

int Supervisor::run() {
    lock = Descriptor(open(service.lockFile().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    // Waits for a predecessor that is still stopping its server.
    while (lock && flock(lock.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    const sigset_t stops = stopSignals();
    sigprocmask(SIG_BLOCK, &stops, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    signals = Descriptor(signalfd(-1, &stops, SFD_CLOEXEC));
    listener = listenAt(service.socketFile());
    if (!lock || !signals || !listener) {
        std::fprintf(stderr, "The local %s cannot be kept: %s\n", service.name.c_str(), std::strerror(errno));
        return EXIT_FAILURE;
    }

    watch(firstGame);
    if (!games.empty()) {
        startServer();
        serve();
    }
    // Whoever asks from now on finds nobody, and starts a supervisor of its own, which waits for this lock.
    listener.reset();
    unlink(service.socketFile().c_str());
    stopServer();
    for (const Descriptor& game : leaving)
        writeLine(game.get(), "left");
    return EXIT_SUCCESS;
}

void Supervisor::startServer() {
    // Whoever holds the usual port is not ours, and must not be sent the player's session.
    if (!startOn(service.usualPort) && (service.usualPort == 0 || !startOn(0))) tellLoss();
    publishPort();
}

bool Supervisor::startOn(int wantedPort) {
    const Descriptor log(open(service.logFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    std::vector<std::string> command = service.command;
    command.insert(command.end(), {"--port", std::to_string(wantedPort)});
    const pid_t self = getpid();
    server = fork();
    if (server == 0) becomeServer(service, command, log.get(), self);
    if (server < 0) return false;
    serverEnd = whenEnds(server);

    for (;;) {
        if (const std::optional<int> announced = announcedPort(contentsOf(service.logFile()))) {
            port = *announced;
            return true;
        }
        pollfd ended{.fd = serverEnd.get(), .events = POLLIN};
        if (poll(&ended, 1, static_cast<int>(kAnnouncementPoll.count())) > 0) {
            serverEnded();
            return false;
        }
    }
}

void Supervisor::serve() {
    while (!games.empty()) {
        std::vector<pollfd> ready{{.fd = signals.get(), .events = POLLIN},
                                  {.fd = listener.get(), .events = POLLIN},
                                  {.fd = serverEnd.get(), .events = POLLIN}};
        for (const auto& [game, end] : games)
            ready.push_back({.fd = end.get(), .events = POLLIN});
        if (poll(ready.data(), ready.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (ready[0].revents != 0) return;
        if (ready[2].revents != 0) {
            serverEnded();
            tellLoss();
            publishPort();
        }
        std::vector<pid_t> ended;
        auto game = games.begin();
        for (std::size_t i = 3; i < ready.size(); ++i, ++game) {
            if (ready[i].revents != 0) ended.push_back(game->first);
        }
        for (const pid_t gone : ended)
            games.erase(gone);
        if (ready[1].revents != 0) {
            answer(Descriptor(accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC)));
        }
    }
}

void Supervisor::answer(Descriptor connection) {
    if (!connection || !isOwnUser(connection.get())) return;
    const std::optional<std::string> line = readLine(connection.get(), kRequestPatience);
    const std::optional<Request> request = line ? parseRequest(*line) : std::nullopt;
    if (!request) return;
    if (request->verb == "join") {
        watch(request->game);
        writeLine(connection.get(), "port " + std::to_string(port));
        return;
    }
    games.erase(request->game);
    if (games.empty()) {
        leaving.push_back(std::move(connection));
    } else {
        writeLine(connection.get(), "left");
    }
}

void Supervisor::watch(pid_t game) {
    // A game that has already ended is not counted.
    if (Descriptor end = whenEnds(game); end) games.try_emplace(game, std::move(end));
}

void Supervisor::serverEnded() {
    reap(server);
    server = -1;
    serverEnd.reset();
    port = kNoServer;
}

void Supervisor::stopServer() {
    if (server <= 0) return;
    kill(server, SIGTERM);
    reap(server);
    server = -1;
}

void Supervisor::tellLoss() const {
    std::deque<std::string> last;
    std::ifstream log(service.logFile());
    for (std::string line; std::getline(log, line);) {
        last.push_back(line);
        if (last.size() > kLinesShown) last.pop_front();
    }
    std::string text = "The local " + service.name + " is not running, so " + service.loss + ". It said:\n";
    for (const std::string& line : last)
        text += "    " + line + "\n";
    std::fputs(text.c_str(), stderr);
}

void Supervisor::publishPort() const {
    const std::string fresh = service.portFile() + ".new";
    std::ofstream(fresh) << port << "\n";
    std::rename(fresh.c_str(), service.portFile().c_str());
}

}  // namespace supervisor
