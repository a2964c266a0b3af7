#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// A web server on loopback that answers every request with the same bytes, such as a player's picture.
class WebPage {
public:
    explicit WebPage(const std::string& body, const std::string& status = "200 OK",
                     const std::string& header = {});
    /// Answers every request by sending it on to `url`.
    static std::string redirectTo(const std::string& url) { return "Location: " + url; }
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;
    ~WebPage();

    std::string url() const { return origin() + "/page"; }
    /// The first line of each request so far, such as "GET /page HTTP/1.1": what a proxy writes to its log.
    std::vector<std::string> requestLines() const;
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port); }

private:
    void serve(const std::string& answer);

    mutable std::mutex mutex;
    std::vector<std::string> lines;
    int listener;
    int port = 0;
    std::thread thread;
};
