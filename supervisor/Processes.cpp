/*
 * Wraps the system calls with which a process replaces its program, learns that another has ended,
 * and collects its own child.
 */
#include "Processes.h"

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace supervisor {

// `words` must not be empty: its first entry serves as the program's name, also in the error
// message.
void execute(const std::vector<std::string>& words, const char* program) {
    std::vector<char*> arguments;
    arguments.reserve(words.size() + 1);
    for (const std::string& word : words)
        arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    if (program) {
        execv(program, arguments.data());
    } else {
        execvp(arguments.front(), arguments.data());
    }
    std::fprintf(stderr, "%s could not be started: %s\n", arguments.front(), std::strerror(errno));
    // A forked child must not run the exit handlers or flush the buffers it copied from its
    // parent.
    _exit(EXIT_FAILURE);
}

// Debian's C library declares pidfd_open without C linkage.
Descriptor whenEnds(pid_t process) {
    return Descriptor(static_cast<int>(syscall(SYS_pidfd_open, process, 0)));
}

void reap(pid_t child) {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace supervisor
