#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>

#include "engine/core/Strings.h"

namespace bench {

/// The real program, started by run.sh with its servers on the display of DISPLAY, at 1920 x 1080, with its
/// data and settings in `home`. It ends with this object.
class Program {
public:
    explicit Program(const std::string& home, bool verbose = false) : home(home), pid(fork()) {
        if (pid < 0) std::exit(EXIT_FAILURE);
        if (pid > 0) return;
        setenv("BRIMSTALL_BUILD_FOLDER", BUILD_DIR, 1);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        // The game logs to standard error, where run.sh also says what went wrong.
        if (verbose) {
            const int log = open(logFile(home).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
        } else {
            dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
        }
        execl(SOURCE_DIR "/run.sh", "run.sh", "--size", "1920x1080", verbose ? "--verbose" : nullptr,
              nullptr);
        _exit(EXIT_FAILURE);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // run.sh returns when the game and the servers have gone.
    ~Program() {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }

    /// While the game runs, it is the only child of run.sh: the JVM, which has loaded the game.
    std::string gameProcess() const {
        std::string child;
        std::ifstream(engine::format("/proc/%i/task/%i/children", pid, pid)) >> child;
        return child;
    }

    /// Whether the game's log, which only a verbose program keeps, has a line with this text.
    bool logged(const std::string& text) const { return contains(logFile(home), text); }
    /// Whether the analytics of the default profile have this event.
    bool recorded(const std::string& event) const {
        return contains(home + "/brimstall/profiles/default/analytics.log", event);
    }

private:
    static std::string logFile(const std::string& home) { return home + "/program.log"; }

    static bool contains(const std::string& path, const std::string& text) {
        std::ifstream file(path);
        for (std::string line; std::getline(file, line);) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::string home;
    pid_t pid;
};

}  // namespace bench
