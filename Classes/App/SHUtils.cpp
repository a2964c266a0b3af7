/*
 * Builds the backend's HTTP requests, sends them behind a busy indicator, reads the answers and
 * formats short texts. The http...Object() methods share one helper, so each of their requests
 * carries the application id and the key. They only build a request: nothing is sent until it
 * reaches the HTTP client, for example through sendWithBusyIndicator().
 */
#include "App/SHUtils.h"

#include <curl/curl.h>

#include <memory>

#include "App/ActivityIndicatorLayer.h"
#include "App/Config.h"
#include "App/JsonConverter.h"
#include "engine/core/Strings.h"
#include "engine/ui/MessageBox.h"

using namespace engine;

namespace {

HttpRequest backendRequest(HttpMethod method, std::string url, std::string body, std::string extraHeader) {
    HttpRequest request{.method = method,
                        .url = std::move(url),
                        .headers = {SHUtils::APP_ID(), SHUtils::REST_KEY()},
                        .body = std::move(body)};
    // Every method but Get declares JSON, so a Delete does too, although its body is empty.
    if (method != HttpMethod::Get) request.headers.emplace_back(SHUtils::CONTENT_TYPE);
    if (!extraHeader.empty()) request.headers.push_back(std::move(extraHeader));
    return request;
}

}  // namespace

std::string SHUtils::backendUrl(std::string_view path) {
    return config().backendBaseUrl + std::string(path);
}

std::string SHUtils::userUrl(std::string_view objectId) {
    return backendUrl("/users/" + escapePathSegment(objectId));
}

std::string SHUtils::curlconverter(std::string_view text) {
    // libcurl takes a length of 0 to mean a terminated text.
    if (text.empty()) return {};
    // libcurl allocates the result, so it has to be released with curl_free and not with delete.
    const std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), curl_free);
    // The escaped text is copied into the returned string before the buffer is freed. A failed
    // escape gives an empty text.
    return escaped ? escaped.get() : "";
}

std::string SHUtils::escapePathSegment(std::string_view text) {
    // Escaping leaves dots alone, but these two would be resolved as steps along the path.
    if (text == ".") return "%2E";
    if (text == "..") return "%2E%2E";
    // A slash is escaped too, so "a/b" becomes "a%2Fb" and stays one segment.
    return curlconverter(text);
}

HttpRequest SHUtils::httpGetObject(std::string url, std::string extraHeader) {
    return backendRequest(HttpMethod::Get, std::move(url), {}, std::move(extraHeader));
}

HttpRequest SHUtils::httpPostObject(std::string url, std::string body, std::string extraHeader) {
    return backendRequest(HttpMethod::Post, std::move(url), std::move(body), std::move(extraHeader));
}

HttpRequest SHUtils::httpPutObject(std::string url, std::string body, const std::string& sessionToken) {
    // Without a token the header is passed as an empty text, which backendRequest() leaves out.
    return backendRequest(HttpMethod::Put, std::move(url), std::move(body),
                          sessionToken.empty() ? "" : SESSION_TOKEN + sessionToken);
}

HttpRequest SHUtils::httpDeleteObject(std::string url) {
    return backendRequest(HttpMethod::Delete, std::move(url), {}, {});
}

HttpRequest SHUtils::tagged(std::string tag, HttpRequest request) {
    request.tag = std::move(tag);
    return request;
}

std::string SHUtils::APP_ID() {
    return "X-Parse-Application-Id: " + config().backendAppId;
}

std::string SHUtils::REST_KEY() {
    return "X-Parse-REST-API-Key: " + config().backendRestKey;
}

void SHUtils::sendWithBusyIndicator(HttpRequest request, const Lifetime& owner,
                                    HttpClient::Callback callback) {
    ActivityIndicatorLayer::getInstance()->startActivity();
    // Sent with the owner's lifetime instead, the request could lose its callback when the owner
    // ends, and the indicator started above would not be stopped. The lambda therefore holds a
    // watch on the owner and asks it before calling back.
    http().send(std::move(request), Lifetime::forever(),
                [owner = owner.watch(), callback = std::move(callback)](const HttpResponse* response) {
                    ActivityIndicatorLayer::getInstance()->stopActivity();
                    if (!owner.ended()) callback(response);
                });
}

bool SHUtils::reportNetworkError(const HttpResponse* response) {
    // A null response stands for a timeout. Any other code than kFailed, an error status such as
    // 404 included, answers false and is left to the caller.
    if (response && response->code != HttpResponse::kFailed) return false;
    MessageBox::show(response ? "Could not connect to internet" : "Connection timed out", "Network error");
    return true;
}

Dictionary* SHUtils::parseJsonResponse(const HttpResponse* response) {
    return response ? JsonConverter::dictionaryFrom(response->body) : make<Dictionary>();
}

bool SHUtils::isValidEmailAddress(std::string_view text) {
    if (text.empty() || !isCharacter(text.front())) return false;
    const std::size_t at = text.rfind('@');
    const std::size_t dot = text.rfind('.');
    return at != text.npos && dot != text.npos && dot > at && dot + 1 < text.size();
}

bool SHUtils::isCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string SHUtils::getCommaSepStringFromValue(int value) {
    std::string text = std::to_string(value);
    // Working from the right keeps the positions still to come valid after each insertion. 1234567
    // has 7 digits: a space at 4 gives "1234 567", then one at 1 gives "1 234 567".
    for (auto gap = std::ssize(text) - 3; gap > 0; gap -= 3) {
        text.insert(gap, " ");
    }
    return text;
}

// Letters, not bytes: a Devanagari letter with its signs takes up to 12 bytes, a Latin one takes 1.
std::string SHUtils::shortenName(std::string_view name) {
    constexpr std::size_t kMaxLetters = 10;
    constexpr std::string_view kEllipsis = "...";
    const std::string_view firstWord = name.substr(0, name.find(' '));
    // Without a space in the name, the whole name counts as the first word. "Bartholomew" has 11
    // letters and becomes "Barthol...", which is 10 characters with the dots.
    if (utf8::graphemeCount(firstWord) <= kMaxLetters) return std::string(firstWord);
    return std::string(utf8::firstGraphemes(firstWord, kMaxLetters - kEllipsis.size())).append(kEllipsis);
}
