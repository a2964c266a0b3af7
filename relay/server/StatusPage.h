#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace relay {

// A page over TCP for the machine's own monitoring: it answers GET requests with what `render` gives for
// their path. It never waits: the relay's loop calls serve() between its rounds, and a caller that is slow to
// ask is dropped after a second.
class StatusPage {
public:
    struct Answer {
        int status = 404;
        std::string contentType = "text/plain; charset=utf-8";
        std::string body;
    };
    using Render = std::function<Answer(std::string_view path)>;

    // Null when `address` (HOST:PORT, port 0 for a free one) cannot be bound.
    static std::unique_ptr<StatusPage> listen(const std::string& address, Render render);
    StatusPage(const StatusPage&) = delete;
    StatusPage& operator=(const StatusPage&) = delete;
    ~StatusPage();

    std::uint16_t port() const { return boundPort; }
    // Takes the callers that have come and answers those whose request has arrived.
    void serve();

private:
    struct Caller {
        int socket;
        std::string request;
        std::chrono::steady_clock::time_point since;
    };

    StatusPage(int listener, std::uint16_t port, Render render);
    // True once the caller has been answered or given up on.
    bool attend(Caller& caller);

    int listener;
    std::uint16_t boundPort;
    Render render;
    std::vector<Caller> callers;
};

}  // namespace relay
