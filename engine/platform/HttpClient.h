#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"

namespace engine {

enum class HttpMethod { Get, Post, Put, Delete };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    /// Whole lines, such as "Accept: text/plain".
    std::vector<std::string> headers;
    std::string body;
    /// Names the request in the log.
    std::string tag;
    /// False for a request whose order does not matter, such as a look that changes nothing: it goes out at
    /// once, beside whatever else is under way to its host.
    bool inOrder = true;
    /// Never sent a second time by the transport: for a request whose repeat would do its work again, such
    /// as an increment. Its answer may still be lost after it was made.
    bool once = false;
    /// How long the whole request may take, when it must be shorter than the client's time-outs.
    std::chrono::milliseconds timeout{0};
    /// False for an address that must be asked of its own host and no other: a redirect is then answered
    /// as it stands.
    bool followsRedirects = true;
};

struct HttpResponse {
    /// No connection was made, it broke, or the request or its answer was not acceptable.
    static constexpr int kFailed = -1;

    /// The HTTP status, or kFailed.
    int code = kFailed;
    std::string body;

    bool succeeded() const { return code >= 200 && code < 300; }
};

/// Asynchronous HTTP and HTTPS. Requests to one host go out one at a time, in the order they were made,
/// unless a request says that its order does not matter. Certificates are verified, answers are bounded in
/// size, and no query, header or body is logged. Redirects are followed only for requests without headers,
/// which may hold secrets, and that allow it.
class HttpClient {
public:
    /// Runs on the main thread in a later frame. The response is null when the request timed out.
    using Callback = std::function<void(const HttpResponse* response)>;

    static constexpr std::size_t kMaxBodyBytes = 8 << 20;

    HttpClient();
    ~HttpClient();

    /// The request goes out in any case; the answer is dropped when `owner` has ended.
    void send(HttpRequest request, const Lifetime& owner, Callback callback);
    /// For a request whose answer does not matter.
    void send(HttpRequest request);

    /// 30 s and 60 s unless set. They count real time, also in tests.
    void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds read);

    // --- For the frame loop ---

    /// Moves the transfers on, and calls back for those that have finished.
    void poll();
    /// Blocks until every request has been answered, or for `limit`. Calls nothing back.
    void finishTransfers(std::chrono::milliseconds limit);
    bool isIdle() const;

private:
    struct Transfers;
    std::unique_ptr<Transfers> transfers;
};

HttpClient& http();

}  // namespace engine
