#pragma once

#include <sys/types.h>

#include <array>
#include <memory>
#include <string>

#include "tests/driver/ScratchFolder.h"
#include "tests/driver/TestBackend.h"
#include "tests/driver/TestDatabase.h"

namespace soak::online {

/// The backend as a region hosts it: two backends on one PostgreSQL, behind a balancer that retries what is
/// safe to retry, run from the recipe of deploy/ as it stands but for its ports and files. The second backend
/// can be killed outright and started again on its port, and the database stopped and started again.
class Hosting {
public:
    enum class Balancer { Nginx, HaProxy };

    explicit Hosting(Balancer balancer);
    Hosting(const Hosting&) = delete;
    Hosting& operator=(const Hosting&) = delete;
    ~Hosting();

    /// Where the games send their requests: the balancer, ending in "/parse".
    const std::string& url() const { return balancerUrl; }
    /// One that never dies, for the accounts and the audit.
    const TestBackend& steady() const { return *backends[0]; }
    const char* balancerName() const { return balancer == Balancer::Nginx ? "nginx" : "HAProxy"; }

    /// SIGKILL, whatever it was doing; its requests under way break.
    void killBackend();
    /// Again on its port, once it answers.
    void restartBackend();
    void stopDatabase();
    void startDatabase();
    /// The requests that the second backend took and never answered, as the balancer's log tells them, since
    /// the last call.
    int requestsCut();

private:
    std::unique_ptr<TestBackend> startSecond(std::uint16_t port) const;
    void startBalancer();
    std::string recipe(const std::string& name, const std::string& listen) const;

    Balancer balancer;
    ScratchFolder folder;
    TestDatabase database;
    std::array<std::unique_ptr<TestBackend>, 2> backends;
    std::string secondAddress;
    std::string balancerUrl;
    pid_t balancerPid = 0;
    std::string logFile;
    std::size_t logRead = 0;
};

}  // namespace soak::online
