/*
 * Runs the HTTP client against a small server on loopback and, for TLS, against an openssl
 * process. The server handles each connection on its own thread and chooses the answer by path, so
 * a slow path does not hold up a quick one and the order of the answers reveals the order in which
 * the client sent. Requests are queued first and their callbacks run while the driver steps;
 * codeOf() wraps that for a single request.
 */
#include "engine/platform/HttpClient.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "engine/core/Handle.h"
#include "engine/core/Strings.h"
#include "tests/engine/StageTest.h"

using namespace engine;
using namespace std::chrono_literals;
using testing::ElementsAre;

namespace {

// What codeOf() returns when the callback gets no response, as it does after a timeout.
constexpr int kTimedOut = 0;

/// Answers every connection on a thread of its own with what `respond` makes of the request's path, so that
/// requests sent side by side would be answered out of order.
class WebServer {
public:
    explicit WebServer(std::function<std::string(const std::string& path)> respond) {
        sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}};
        socklen_t length = sizeof address;
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        EXPECT_EQ(
            bind(listener, generic, length) | listen(listener, 8) | getsockname(listener, generic, &length),
            0);
        url = format("http://127.0.0.1:%d", ntohs(address.sin_port));
        acceptor = std::jthread([this, respond = std::move(respond)] {
            // Declared inside the acceptor's lambda, so its threads are joined before `respond`,
            // which they hold by reference, goes away.
            std::vector<std::jthread> connections;
            for (int peer; (peer = accept(listener, nullptr, nullptr)) >= 0;) {
                // `peer` is copied because the loop overwrites it with the next connection.
                connections.emplace_back([peer, &respond] {
                    char request[4096] = {};
                    if (recv(peer, request, sizeof request - 1, 0) > 0) {
                        // The second word of a request line is its path: "GET /slow HTTP/1.1"
                        // gives "/slow".
                        const std::string answer = respond(split(request, ' ').at(1));
                        send(peer, answer.data(), answer.size(), MSG_NOSIGNAL);
                    }
                    close(peer);
                });
            }
        });
    }

    ~WebServer() {
        // Wakes accept(), which ends the acceptor's loop. The descriptor is closed only after the
        // join, since the thread uses it until then.
        shutdown(listener, SHUT_RDWR);
        acceptor.join();
        close(listener);
    }

    std::string url;

private:
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    std::jthread acceptor;
};

std::string answer(const std::string& body, const std::string& status = "200 OK") {
    return format("HTTP/1.1 %s\r\nConnection: close\r\nContent-Length: %zu\r\n\r\n", status.c_str(),
                  body.size()) +
           body;
}

class HttpClientTest : public StageTest {
protected:
    int codeOf(HttpRequest request) {
        int code = kTimedOut;
        // The callback writes to a local variable, so the step below has to deliver the answer
        // before this method returns.
        http().send(std::move(request), Lifetime::forever(), [&](const HttpResponse* response) {
            if (response) code = response->code;
        });
        driver.step();
        return code;
    }

    WebServer server{[](const std::string& path) {
        if (path == "/slow") std::this_thread::sleep_for(200ms);
        // One byte more than the client accepts.
        if (path == "/huge") return answer(std::string(HttpClient::kMaxBodyBytes + 1, 'x'));
        if (path == "/to-web") return answer("", "302 Found\r\nLocation: /fine");
        if (path == "/to-file") return answer("", "302 Found\r\nLocation: file:///etc/passwd");
        return answer(path);
    }};
};

}  // namespace

TEST_F(HttpClientTest, RequestsToOneHostKeepTheirOrderAndAnswersEndWithTheirOwner) {
    std::vector<std::string> bodies;
    const auto keep = [&](const HttpResponse* response) { bodies.push_back(response->body); };
    Node* gone = addNode();
    http().send({.url = server.url + "/slow"}, scene().lifetime(), keep);
    http().send({.url = server.url + "/dropped"}, gone->lifetime(), keep);
    http().send({.url = server.url + "/quick"}, scene().lifetime(), keep);
    // The owner goes before the driver steps, so the callback for "/dropped" must not run, and the
    // request behind it must still be answered.
    gone->removeFromParent();
    driver.step();
    // The server sleeps 200 ms on "/slow" alone. Sent side by side, "/quick" would have come
    // first.
    EXPECT_THAT(bodies, ElementsAre("/slow", "/quick"));
}

TEST_F(HttpClientTest, ARequestOutOfOrderPassesAHangingOneAndKeepsItsOwnTime) {
    std::vector<std::string> bodies;
    const auto keep = [&](const HttpResponse* response) {
        bodies.push_back(response ? response->body : "timed out");
    };
    http().send({.url = server.url + "/slow"}, scene().lifetime(), keep);
    http().send({.url = server.url + "/quick", .inOrder = false}, scene().lifetime(), keep);
    // Its own limit of 100 ms runs out before the server's 200 ms are over, while the first
    // request for the same path has no such limit and gets its answer.
    http().send({.url = server.url + "/slow", .inOrder = false, .timeout = 100ms}, scene().lifetime(), keep);
    driver.step();
    EXPECT_THAT(bodies, testing::UnorderedElementsAre("/quick", "timed out", "/slow"));
    EXPECT_EQ(bodies.back(), "/slow");
}

TEST_F(HttpClientTest, RefusesWhatIsNotAModestWebAnswer) {
    // A plain redirect to another web path is followed and ends in 200. With a header of the
    // caller's the redirect itself, 302, is the answer, and the header goes no further. A redirect
    // to a file, an oversized body and a header with a line break in it all count as failures.
    const std::pair<HttpRequest, int> cases[] = {
        {{.url = server.url + "/to-web"}, 200},
        {{.url = server.url + "/to-web", .headers = {"X-Token: secret"}}, 302},
        {{.url = server.url + "/to-file"}, HttpResponse::kFailed},
        {{.url = "file:///etc/passwd"}, HttpResponse::kFailed},
        {{.url = "no address"}, HttpResponse::kFailed},
        {{.url = "http://127.0.0.1:1/"}, HttpResponse::kFailed},
        {{.url = server.url + "/huge"}, HttpResponse::kFailed},
        {{.url = server.url + "/fine", .headers = {"A: b\r\nC: d"}}, HttpResponse::kFailed},
    };
    for (const auto& [request, code] : cases)
        EXPECT_EQ(codeOf(request), code) << request.url;

    // Both limits lie well below the server's 200 ms, so the callback gets null.
    http().setTimeouts(20ms, 20ms);
    EXPECT_EQ(codeOf({.url = server.url + "/slow"}), kTimedOut);
}

TEST_F(HttpClientTest, LogsNoQueryHeaderOrBody) {
    // The query, the header and the body share one word, so a single search of the log covers all
    // three. The last field is the label that the log may show.
    codeOf(
        {HttpMethod::Post, server.url + "/login?password=secret", {"X-Token: secret"}, "secret", "signin"});
    EXPECT_TRUE(driver.logged("signin"));
    EXPECT_FALSE(driver.logged("secret"));
}

TEST_F(HttpClientTest, DoesNotTrustACertificateThatNobodyVouchesFor) {
    // The certificate names the very address that is called, so only its missing issuer can make
    // the client refuse it. Port 0 lets openssl pick a free port, and the process ends after one
    // connection or 30 seconds.
    const std::string command = "cd " + driver.dataFolder() + R"( &&
        openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout key -out certificate \
            -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 2>/dev/null &&
        timeout 30 openssl s_server -accept 127.0.0.1:0 -naccept 1 -www -key key -cert certificate 2>/dev/null)";
    const Handle<std::FILE, pclose> tlsServer(popen(command.c_str(), "r"));
    int port = 0;
    // Reads the server's output until it announces its port, which also means that it is
    // listening.
    for (char line[200]; port == 0 && std::fgets(line, sizeof line, tlsServer.get());) {
        std::sscanf(line, "ACCEPT 127.0.0.1:%d", &port);
    }
    EXPECT_EQ(codeOf({.url = format("https://127.0.0.1:%d/", port)}), HttpResponse::kFailed);
    // Shows that the failure came from checking the certificate, and not from a connection that
    // was never made.
    EXPECT_TRUE(driver.logged("certificate"));
}
