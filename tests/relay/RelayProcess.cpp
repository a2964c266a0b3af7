#include "tests/relay/RelayProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

constexpr auto kStartLimit = 5s;
constexpr auto kPoll = 10ms;

std::string contentsOf(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

}  // namespace

RelayProcess::RelayProcess(const std::vector<std::string>& options, const std::string& config) {
    char folder[] = "/tmp/relay-process-XXXXXX";
    log = std::string(mkdtemp(folder)) + "/relay.log";
    std::vector<std::string> words = {RELAY, "--config", config};
    if (std::ranges::find(options, "--port") == options.end()) words.insert(words.end(), {"--port", "0"});
    words.insert(words.end(), options.begin(), options.end());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> arguments;
    arguments.reserve(words.size() + 1);
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid, RELAY, &actions, nullptr, arguments.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    std::smatch found;
    for (const auto end = std::chrono::steady_clock::now() + kStartLimit;
         std::chrono::steady_clock::now() < end;) {
        const std::string text = contentsOf(log);
        if (std::regex_search(text, found, std::regex("listening on ([0-9.]+):([0-9]+)"))) {
            port = static_cast<std::uint16_t>(std::stoi(found[2].str()));
            address = "127.0.0.1:" + found[2].str();
            return;
        }
        if (ended()) return;  // as its options say
        std::this_thread::sleep_for(kPoll);
    }
    ADD_FAILURE() << "the relay did not start: " << contentsOf(log);
}

RelayProcess::~RelayProcess() {
    if (pid > 0 && !ended()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::filesystem::remove_all(std::filesystem::path(log).parent_path());
}

void RelayProcess::signal(int number) const {
    kill(pid, number);
}

std::optional<int> RelayProcess::ended() {
    int status = 0;
    if (!exitStatus && waitpid(pid, &status, WNOHANG) == pid)
        exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exitStatus;
}

std::string RelayProcess::logText() const {
    return contentsOf(log);
}
