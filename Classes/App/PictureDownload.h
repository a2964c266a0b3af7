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

/// A web address of the picture service (BRIMSTALL_FACEBOOK_GRAPH_BASE_URL). Another player's address is
/// fetched by every game that shows them: any other would let them learn who looks at them, or send those
/// games' requests into their networks.
bool isPictureAddress(std::string_view url);

/// Calls back, in a later frame, only when a picture has arrived and `owner` has not ended. Does nothing for
/// what is not a picture address, and follows no redirect, which could lead off the picture service.
void downloadPicture(const std::string& url, const engine::Lifetime& owner, DownloadWait wait,
                     std::function<void(engine::Texture*)> onPicture);
