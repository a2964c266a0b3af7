#pragma once

#include <string>
#include <thread>

/// A web server on loopback that answers every request with the same bytes, such as a player's picture.
class WebPage {
public:
    explicit WebPage(const std::string& body);
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;
    ~WebPage();

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/page"; }

private:
    void serve(const std::string& answer) const;

    int listener;
    int port = 0;
    std::thread thread;
};
