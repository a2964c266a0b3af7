#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Lifetime;
class Texture;
}  // namespace engine

/// An http or https address. Picture addresses are written by other players, and must never name a local
/// file or another protocol.
bool isWebAddress(std::string_view url);

enum class DownloadWait { InBackground, WithBusyIndicator };

/// Calls back, in a later frame, only when a picture has arrived and `owner` has not ended. Does nothing for
/// what is not a web address.
void downloadPicture(const std::string& url, const engine::Lifetime& owner, DownloadWait wait,
                     std::function<void(engine::Texture*)> onPicture);
