#pragma once

#include <string>
#include <thread>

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
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port); }

private:
    void serve(const std::string& answer) const;

    int listener;
    int port = 0;
    std::thread thread;
};
