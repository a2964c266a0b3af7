#include "App/PictureDownload.h"

#include <algorithm>

#include "App/SHUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/Texture.h"

using namespace engine;

bool isWebAddress(std::string_view url) {
    const auto isSpaceOrControl = [](unsigned char c) { return c <= ' ' || c == 0x7f; };
    return (url.starts_with("http://") || url.starts_with("https://")) &&
           std::ranges::none_of(url, isSpaceOrControl);
}

void downloadPicture(const std::string& url, const Lifetime& owner, DownloadWait wait,
                     std::function<void(Texture*)> onPicture) {
    if (!isWebAddress(url)) return;

    HttpRequest request{.url = url, .tag = "Post test2"};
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
