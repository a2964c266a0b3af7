#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The relay program as an operator runs it, its log in a file of its own. It takes a free port unless the
// options name one, and reads the settings file that `config` names.
class RelayProcess {
public:
    explicit RelayProcess(const std::vector<std::string>& options, const std::string& config = "/dev/null");
    RelayProcess(const RelayProcess&) = delete;
    RelayProcess& operator=(const RelayProcess&) = delete;
    ~RelayProcess();

    void signal(int number) const;
    // Its exit status, once it has ended.
    std::optional<int> ended();
    std::string logText() const;

    // Where it listens, once it has said so.
    std::string address;
    std::uint16_t port = 0;

private:
    pid_t pid = -1;
    std::string log;
    std::optional<int> exitStatus;
};
