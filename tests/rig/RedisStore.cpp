#include "tests/rig/RedisStore.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <vector>

namespace {

constexpr auto kStartLimit = std::chrono::seconds(10);

bool accepts(const std::string& path) {
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{.sun_family = AF_UNIX};
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool connected = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return connected;
}

}  // namespace

RedisStore::RedisStore(const std::string& password) : password(password) {
    std::string pattern = (std::filesystem::temp_directory_path() / "redis-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("RedisStore");
        std::abort();
    }
    folder = pattern;
    socket = folder + "/redis.sock";
    start();
}

void RedisStore::start() {
    const std::string log = folder + "/redis.log";
    server = fork();
    if (server == 0) {
        // A test that aborts leaves no server behind.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        std::vector<const char*> command{
            "redis-server", "--port",    "0",        "--unixsocket", socket.c_str(), "--dir",
            folder.c_str(), "--save",    "",         "--appendonly", "no",           "--loglevel",
            "warning",      "--logfile", log.c_str()};
        if (!password.empty()) command.insert(command.end(), {"--requirepass", password.c_str()});
        command.push_back(nullptr);
        execvp("redis-server", const_cast<char* const*>(command.data()));
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (!accepts(socket)) {
        if (server < 0 || waitpid(server, nullptr, WNOHANG) != 0 ||
            std::chrono::steady_clock::now() > deadline) {
            std::fputs("RedisStore: redis-server did not start\n", stderr);
            std::ifstream said(log);
            std::cerr << said.rdbuf();
            std::abort();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void RedisStore::stop() {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    server = 0;
}

RedisStore::~RedisStore() {
    if (server > 0) stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
