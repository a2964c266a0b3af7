/*
 * Listens on a loopback port that the system picks and answers connections one after another, on a
 * background thread, with a response composed once in the constructor. The thread records a
 * request's first line under the mutex before it sends the answer, so a client that has its answer
 * finds its line in requestLines(). The destructor shuts the listener down to end the accept loop,
 * and closes it only once the thread is joined.
 */
#include "tests/driver/WebPage.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

WebPage::WebPage(const std::string& body, const std::string& status, const std::string& header)
    : listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t length = sizeof address;
    // The address leaves its port at 0, so bind() picks a free one and getsockname() writes that
    // port back into it.
    if (bind(listener, generic, length) != 0 || listen(listener, SOMAXCONN) != 0 ||
        getsockname(listener, generic, &length) != 0) {
        throw std::runtime_error("WebPage cannot listen");
    }
    port = ntohs(address.sin_port);

    const std::string head = "HTTP/1.1 " + status +
                             "\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
                             (header.empty() ? "" : "\r\n" + header);
    thread = std::thread([this, answer = head + "\r\n\r\n" + body] { serve(answer); });
}

WebPage::~WebPage() {
    shutdown(listener, SHUT_RDWR);  // Wakes accept().
    thread.join();
    close(listener);
}

std::vector<std::string> WebPage::requestLines() const {
    const std::scoped_lock lock(mutex);
    return lines;
}

void WebPage::serve(const std::string& answer) {
    for (int client; (client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; close(client)) {
        char request[4096];
        const ssize_t length = recv(client, request, sizeof request, 0);
        if (length <= 0) continue;
        const std::string_view received(request, static_cast<std::size_t>(length));
        {
            const std::scoped_lock lock(mutex);
            lines.emplace_back(received.substr(0, received.find("\r\n")));
        }
        send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    }
}
