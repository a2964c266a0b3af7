/*
 * Has the throwaway script run a database server, and stops and starts it by signals to the pid
 * that the script reported.
 */
#include "tests/driver/TestDatabase.h"

#include <unistd.h>

#include <csignal>
#include <random>

#include "tests/driver/Throwaway.h"

TestDatabase::TestDatabase() {
    std::random_device source;
    // Random, so that servers started side by side get separate folders.
    folder = "/tmp/brimstall-database-" + std::to_string(source()) + std::to_string(source());
    const JsonView status = throwaway::run(folder, getpid(), "0 database");
    uri = status["uri"].text();
    pid = static_cast<int>(status["pid"].number());
}

void TestDatabase::stop() const {
    throwaway::signal(folder, pid, SIGUSR1, "closed");
}

void TestDatabase::start() const {
    throwaway::signal(folder, pid, SIGUSR2, "open");
}
