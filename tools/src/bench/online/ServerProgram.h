#pragma once

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace bench {

/// One of the servers' programs, started as its hosts start it, with its output in a log file of its own. It
/// says "listening on ADDRESS:PORT" once it serves; the port is 0 when it never did. It ends with this
/// object.
class ServerProgram {
public:
    ServerProgram(const std::string& program, std::vector<std::string> arguments, std::string log)
        : logFile(std::move(log)) {
        pid = fork();
        if (pid < 0) std::exit(EXIT_FAILURE);
        if (pid == 0) {
            // It goes with a bench that dies, at once: a relay told to stop drains its rooms first.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int output = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (std::string& argument : arguments) {
                argv.push_back(argument.data());
            }
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(EXIT_FAILURE);
        }
        port = awaitPort();
    }
    ServerProgram(const ServerProgram&) = delete;
    ServerProgram& operator=(const ServerProgram&) = delete;
    ~ServerProgram() {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }

    std::string address() const { return "127.0.0.1:" + std::to_string(port); }
    /// Whether it still runs.
    bool isRunning() const { return waitpid(pid, nullptr, WNOHANG) == 0; }

    pid_t pid = 0;
    std::uint16_t port = 0;

private:
    static constexpr std::string_view kListening = "listening on ";
    static constexpr auto kStartLimit = std::chrono::seconds(10);

    std::uint16_t awaitPort() const {
        for (const auto until = std::chrono::steady_clock::now() + kStartLimit;
             std::chrono::steady_clock::now() < until && isRunning();) {
            std::ifstream log(logFile);
            for (std::string line; std::getline(log, line);) {
                const std::size_t at = line.find(kListening);
                const std::size_t colon = line.rfind(':');
                if (at != std::string::npos && colon != std::string::npos && colon > at)
                    return static_cast<std::uint16_t>(std::atoi(line.c_str() + colon + 1));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return 0;
    }

    std::string logFile;
};

}  // namespace bench
