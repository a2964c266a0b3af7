/*
 * Runs HTTP requests without blocking, over one curl multi handle that all transfers share. A
 * request enters through send(), which puts it in a queue and starts it only if nothing is ahead
 * of it there. Each poll() lets curl advance, moves completed transfers from their queues to a
 * finished list and starts the next in line, then runs the callbacks. Callbacks run only inside
 * poll(), even for a request refused at once, so the owner has to keep calling it.
 */
#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <utility>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

constexpr const char* kProtocols = "http,https";
constexpr long kMaxRedirects = 5;

struct Transfer {
    HttpRequest request;
    Lifetime::Watch owner;
    HttpClient::Callback callback;
    /// "name:port".
    std::string host;
    /// The queue that it waits in: its host's, or one of its own.
    std::string queue;
    /// None after a time-out.
    std::optional<HttpResponse> response = HttpResponse{};
    Handle<curl_slist, curl_slist_free_all> headers;
    // Declared last so that it is destroyed first: curl keeps plain pointers to the header list
    // and the request body above.
    Handle<CURL, curl_easy_cleanup> curl;
};

/// None for a request that must not be sent.
std::optional<std::string> hostOf(const HttpRequest& request) {
    // A line break inside a header would end it early and let the rest pass as further headers.
    const auto breaksLine = [](const std::string& header) {
        return header.find_first_of("\r\n") != std::string::npos;
    };
    if (std::ranges::any_of(request.headers, breaksLine)) return std::nullopt;

    const Handle<CURLU, curl_url_cleanup> url(curl_url());
    if (curl_url_set(url.get(), CURLUPART_URL, request.url.c_str(), 0) != CURLUE_OK) return std::nullopt;
    const auto part = [&](CURLUPart which) {
        char* text = nullptr;
        // With the scheme's default port filled in, an http URL without a port gives port 80 and
        // shares a queue with one that spells out :80.
        curl_url_get(url.get(), which, &text, CURLU_DEFAULT_PORT);
        const Handle<char, curl_free> owned(text);
        return std::string(text ? text : "");
    };
    return part(CURLUPART_HOST) + ':' + part(CURLUPART_PORT);
}

bool isLoopback(std::string_view host) {
    // The colon ends the name, so a host that merely begins with "localhost" does not match.
    return host.starts_with("127.0.0.1:") || host.starts_with("localhost:") || host.starts_with("[::1]:");
}

const char* nameOf(HttpMethod method) {
    constexpr const char* kNames[] = {"GET", "POST", "PUT", "DELETE"};
    return kNames[static_cast<int>(method)];
}

std::size_t appendToBody(char* data, std::size_t, std::size_t length, void* transfer) {
    std::string& body = static_cast<Transfer*>(transfer)->response->body;
    // Returning less than was offered makes curl abort the transfer with an error, and finish()
    // then drops the partial body.
    if (body.size() + length > HttpClient::kMaxBodyBytes) return 0;
    body.append(data, length);
    return length;
}

}  // namespace

struct HttpClient::Transfers {
    using Queue = std::deque<std::unique_ptr<Transfer>>;

    Transfers() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }

    ~Transfers() {
        // Only the front of a queue was ever added to the multi handle; those behind it have no
        // curl handle yet.
        for (const auto& [host, queue] : queues)
            curl_multi_remove_handle(multi, queue.front()->curl.get());
        queues.clear();
        finished.clear();
        curl_multi_cleanup(multi);
        curl_global_cleanup();
    }

    void start(Transfer& transfer) const {
        const HttpRequest& request = transfer.request;
        transfer.curl.reset(curl_easy_init());
        CURL* curl = transfer.curl.get();
        for (const std::string& header : request.headers) {
            // Appending returns the head of the same list, so ownership is released first;
            // otherwise reset() would free the list just extended.
            transfer.headers.reset(curl_slist_append(transfer.headers.release(), header.c_str()));
        }
        curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, transfer.headers.get());
        if (request.method != HttpMethod::Get)
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nameOf(request.method));
        if (request.method == HttpMethod::Post || request.method == HttpMethod::Put) {
            // The explicit size lets a body contain zero bytes. curl does not copy the body, so
            // the transfer must stay alive and unmoved until it is done.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        }
        // An empty proxy also overrides one set in the environment.
        if (isLoopback(transfer.host)) curl_easy_setopt(curl, CURLOPT_PROXY, "");
        // Over a kept connection that turns out dead before any answer, curl sends the request again.
        if (request.once) curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kProtocols);
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
        // curl would send custom headers on to the redirect's target too. A request that has them
        // gets the redirect itself as its answer, for example code 302.
        const bool follows = request.followsRedirects && request.headers.empty();
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, follows ? 1L : 0L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
        const bool ownTime = request.timeout.count() > 0;
        // The second limit covers the whole transfer, connecting included. With the initial 30 s
        // to connect, a request timeout of 5 s allows 5 s for both, and one of 90 s allows 30 s to
        // connect and 90 s in all.
        const auto connect = ownTime ? std::min(request.timeout, connectTimeout) : connectTimeout;
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect.count()));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                         static_cast<long>((ownTime ? request.timeout : readTimeout).count()));
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendToBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_PRIVATE, &transfer);
        curl_multi_add_handle(multi, curl);
    }

    // The transfer must be the front of its queue. An HTTP error such as 404 still counts as
    // CURLE_OK here and keeps its code and body.
    void finish(Transfer& transfer, CURLcode result) {
        long code = HttpResponse::kFailed;
        if (result == CURLE_OK) {
            curl_easy_getinfo(transfer.curl.get(), CURLINFO_RESPONSE_CODE, &code);
            transfer.response->code = static_cast<int>(code);
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            transfer.response.reset();
        } else {
            transfer.response = HttpResponse{};
        }
        log("%s %s [%s]: %ld, %s", nameOf(transfer.request.method), transfer.host.c_str(),
            transfer.request.tag.c_str(), code, curl_easy_strerror(result));
        curl_multi_remove_handle(multi, transfer.curl.get());

        const std::string name = transfer.queue;
        Queue& queue = queues[name];
        // Only the pointer moves, so the transfer stays where it is.
        finished.push_back(std::move(queue.front()));
        queue.pop_front();
        if (queue.empty()) {
            // An empty queue left behind would break the destructor, which takes the front of
            // each.
            queues.erase(name);
        } else {
            start(*queue.front());
        }
    }

    void work() {
        if (queues.empty()) return;
        int count = 0;
        curl_multi_perform(multi, &count);
        while (const CURLMsg* message = curl_multi_info_read(multi, &count)) {
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // Removing the handle in finish() invalidates the message, so the result is passed by
            // value.
            finish(*transfer, message->data.result);
        }
    }

    CURLM* multi = nullptr;
    /// By host, and one for each request that need not wait. None is empty, and the front of each is under
    /// way.
    std::map<std::string, Queue> queues;
    // Completed and refused transfers, held until poll() reports them.
    Queue finished;
    std::chrono::milliseconds connectTimeout = 30s;
    std::chrono::milliseconds readTimeout = 60s;
    /// Names the queues of the requests that need not wait; no host name starts with a space.
    unsigned long unorderedCount = 0;
};

HttpClient::HttpClient() : transfers(std::make_unique<Transfers>()) {}

HttpClient::~HttpClient() = default;

void HttpClient::send(HttpRequest request, const Lifetime& owner, Callback callback) {
    // Has to come before the request is moved into the transfer.
    const std::optional<std::string> host = hostOf(request);
    auto transfer = std::make_unique<Transfer>(
        Transfer{std::move(request), owner.watch(), std::move(callback), host.value_or("")});
    if (!host) {
        log("refused a malformed request [%s]", transfer->request.tag.c_str());
        transfers->finished.push_back(std::move(transfer));
        return;
    }
    transfer->queue = transfer->request.inOrder ? *host : " " + std::to_string(++transfers->unorderedCount);
    Transfers::Queue& queue = transfers->queues[transfer->queue];
    queue.push_back(std::move(transfer));
    // A size of 1 means nothing was under way; otherwise finish() starts it when its turn comes.
    if (queue.size() == 1) transfers->start(*queue.front());
}

void HttpClient::send(HttpRequest request) {
    send(std::move(request), Lifetime::forever(), nullptr);
}

// Read when a transfer starts, so requests still waiting in a queue get the new values too.
void HttpClient::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds read) {
    transfers->connectTimeout = connect;
    transfers->readTimeout = read;
}

void HttpClient::poll() {
    if (isIdle()) return;
    transfers->work();
    // The list is taken out first because a callback may call send(), which can append to it. The
    // response a callback receives is destroyed after this loop.
    for (const auto& transfer : std::exchange(transfers->finished, {})) {
        if (transfer->callback && !transfer->owner.ended()) {
            transfer->callback(transfer->response ? &*transfer->response : nullptr);
        }
    }
}

// Runs no callbacks: results wait for the next poll(). Even a limit of zero lets curl work once.
void HttpClient::finishTransfers(std::chrono::milliseconds limit) {
    constexpr int kPollMilliseconds = 10;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (transfers->work(); !transfers->queues.empty() && std::chrono::steady_clock::now() < deadline;
         transfers->work()) {
        curl_multi_poll(transfers->multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
}

bool HttpClient::isIdle() const {
    return transfers->queues.empty() && transfers->finished.empty();
}

HttpClient& http() {
    return service<HttpClient>();
}

}  // namespace engine
