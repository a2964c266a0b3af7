// The members of Commons that go to the network.

#include "App/Commons.h"
#include "App/Config.h"
#include "App/JsonConverter.h"
#include "App/JsonFields.h"
#include "App/JsonNumber.h"
#include "App/Keys.h"
#include "App/Notifications.h"
#include "App/SHUtils.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Strings.h"
#include "engine/platform/Settings.h"

using namespace engine;

namespace {

constexpr int kLeaderboardLength = 50;
/// The bot match waits for the answer after every turn, and a backend that hangs must not hold it for the
/// client's whole time-out. A slow network still answers well within it.
constexpr std::chrono::seconds kProbeTimeout{5};

void updateField(std::string_view key, json::Value value) {
    if (!SHUtils::isCurrentUserLogedin()) return;
    HttpRequest request = SHUtils::httpPutObject(SHUtils::userUrl(SHUtils::getCurrentUserObjID()),
                                                 JsonConverter::strFrom(json::object({{key, value}})),
                                                 settings().getString(keys::kSessionToken));
    http().send(SHUtils::tagged("updateData", std::move(request)));
}

void loadLeaders(const char* field, const char* notification) {
    const std::string url =
        SHUtils::backendUrl(format("/users?limit=%i&order=-%s", kLeaderboardLength, field));
    const auto onAnswer = [notification](const HttpResponse* response) {
        if (SHUtils::reportNetworkError(response) || response->code != status::kOk) return;
        Array* users = json::arrayField(SHUtils::parseJsonResponse(response), "results");
        log("total number of users are %i", users ? static_cast<int>(users->size()) : 0);
        notifications().post(notification, users);
    };
    SHUtils::sendWithBusyIndicator(SHUtils::tagged("LoadAllUsers", SHUtils::httpGetObject(url)),
                                   Lifetime::forever(), onAnswer);
}

/// The rank is the number of players who have at least as much as ours.
void loadRank(const char* field, const char* notification) {
    const Dictionary* where = json::object({{field, json::object({{"$gte", settings().getInt(field)}})}});
    const std::string url = SHUtils::backendUrl("/users?limit=0&count=1&where=" +
                                                SHUtils::curlconverter(JsonConverter::strFrom(where)));
    const auto onAnswer = [notification](const HttpResponse* response) {
        // The list is already on screen, so a failed connection is not worth a message; only a long wait is.
        if (!response) SHUtils::reportNetworkError(response);
        if (!response || response->code != status::kOk) return;
        notifications().post(notification, SHUtils::parseJsonResponse(response)->get<JsonNumber>("count"));
    };
    SHUtils::sendWithBusyIndicator(SHUtils::tagged("LoadRank", SHUtils::httpGetObject(url)),
                                   Lifetime::forever(), onAnswer);
}

}  // namespace

void Commons::checkInternetConnectivity() {
    log("check connectivity");
    const std::string url = config().probeUrl.empty() ? SHUtils::backendUrl("/health") : config().probeUrl;
    // Beside any request that hangs, rather than behind it: it changes nothing, so its order does not matter.
    const HttpRequest probe{.url = url, .tag = "probe", .inOrder = false, .timeout = kProbeTimeout};
    http().send(probe, Lifetime::forever(), [](const HttpResponse* response) {
        log("responce receieved");
        if (response) log("responce code is %i", response->code);
        const bool online = response && response->succeeded();
        log(online ? "internet is Connected" : "internet is not connected");
        notifications().post(notif::kInternetConnectivity, JsonNumber::create(online ? 1 : 0));
    });
}

void Commons::updateDataBaseStringValue(std::string_view key, const std::string& value) {
    updateField(key, value);
}

void Commons::loadUserFromPraseWithID(std::string_view objectId) {
    // Without an id the address would be that of the list of all users.
    if (objectId.empty()) return;
    http().send(SHUtils::tagged("CreateDate", SHUtils::httpGetObject(SHUtils::userUrl(objectId))),
                Lifetime::forever(), [](const HttpResponse* response) {
                    if (!response || response->code != status::kOk) return;
                    notifications().post(notif::kUserLoaded, SHUtils::parseJsonResponse(response));
                });
}

void Commons::loadAllUserFromParse() {
    loadLeaders(keys::kTotalWinnings, notif::kAllTimeUsers);
}

void Commons::loadWinStreakUsersFromParse() {
    loadLeaders(keys::kWinStreak, notif::kWinStreakUsers);
}

void Commons::loadAllUserRank() {
    loadRank(keys::kTotalWinnings, notif::kAllTimeRank);
}

void Commons::loadWinStreakUsersFromParseRank() {
    loadRank(keys::kWinStreak, notif::kWinStreakRank);
}
