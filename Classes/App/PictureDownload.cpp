/*
 * Fetches a picture from the configured service and hands it on as a texture. An address must pass
 * for its form and then for its place under the service's base before a request is built. The
 * reply is decoded in the completion handler, and a failure at any step returns without calling
 * onPicture.
 */
#include "App/PictureDownload.h"

#include <algorithm>
#include <cctype>

#include "App/Config.h"
#include "App/SHUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/Texture.h"

using namespace engine;

bool isWebAddress(std::string_view url) {
    // Taking the byte as unsigned keeps those above 0x7f from comparing as negative, so UTF-8
    // letters are not mistaken for control characters.
    const auto isSpaceOrControl = [](unsigned char c) { return c <= ' ' || c == 0x7f; };
    return (url.starts_with("http://") || url.starts_with("https://")) &&
           std::ranges::none_of(url, isSpaceOrControl);
}

bool isPictureAddress(std::string_view url) {
    // The base ends before its path or at its host, so with the slash the host cannot go on to another.
    const std::string service = config().facebookGraphBaseUrl + "/";
    // The base is tested too: were it empty, service would be just "/", which is no web address,
    // and every picture would be refused.
    if (!isWebAddress(url) || !isWebAddress(service) || !url.starts_with(service)) return false;
    // Nor may its path climb out of the service's folder.
    std::string rest(url.substr(service.size()));
    // Lowercased so that one search finds both "%2E" and "%2e".
    std::ranges::transform(rest, rest.begin(), [](unsigned char c) { return std::tolower(c); });
    return rest.find("..") == std::string::npos && rest.find("%2e") == std::string::npos;
}

void downloadPicture(const std::string& url, const Lifetime& owner, DownloadWait wait,
                     std::function<void(Texture*)> onPicture) {
    if (!isPictureAddress(url)) return;

    HttpRequest request{.url = url, .tag = "Post test2", .followsRedirects = false};
    auto onRequestImgCompleted = [onPicture = std::move(onPicture)](const HttpResponse* response) {
        if (!response) return log("onHttpRequestCompleted - No Response");
        Texture* picture = response->succeeded() ? Texture::fromBytes(response->body) : nullptr;
        if (!picture) return log("onHttpRequestCompleted - Response failed");
        onPicture(picture);
    };
    if (wait == DownloadWait::WithBusyIndicator) {
        SHUtils::sendWithBusyIndicator(std::move(request), owner, std::move(onRequestImgCompleted));
    } else {
        http().send(std::move(request), owner, std::move(onRequestImgCompleted));
    }
}
