#pragma once

#include <string>
#include <string_view>

#include "engine/core/Containers.h"
#include "engine/platform/HttpClient.h"

/// The HTTP statuses that the game tells apart.
namespace status {
inline constexpr int kOk = 200;
inline constexpr int kCreated = 201;
inline constexpr int kBadRequest = 400;
inline constexpr int kNotFound = 404;
}  // namespace status

/// The client side of the backend, the local copy of the user's record, and the way to the Java side.
class SHUtils {
public:
    // --- Requests ---

    /// The backend's base address followed by the path, which starts with a slash.
    static std::string backendUrl(std::string_view path);
    /// The address of one user object. The id may come from outside.
    static std::string userUrl(std::string_view objectId);
    /// URL-escapes a query value.
    static std::string curlconverter(std::string_view text);
    /// URL-escapes one segment of a path, so that it cannot lead to another.
    static std::string escapePathSegment(std::string_view text);

    /// An empty header or token is left out.
    static engine::HttpRequest httpGetObject(std::string url, std::string extraHeader = {});
    static engine::HttpRequest httpPostObject(std::string url, std::string body,
                                              std::string extraHeader = {});
    static engine::HttpRequest httpPutObject(std::string url, std::string body,
                                             const std::string& sessionToken);
    static engine::HttpRequest httpDeleteObject(std::string url);
    /// The request, named for the log.
    static engine::HttpRequest tagged(std::string tag, engine::HttpRequest request);

    /// Whole header lines.
    static std::string APP_ID();
    static std::string REST_KEY();
    static constexpr char CONTENT_TYPE[] = "Content-Type: application/json; charset=utf-8";
    /// To be followed by the token.
    static constexpr char SESSION_TOKEN[] = "X-Parse-Session-Token: ";

    // --- Answers ---

    /// Shows the busy indicator until the answer comes, even if `owner` ends first and is not called back.
    static void sendWithBusyIndicator(engine::HttpRequest request, const engine::Lifetime& owner,
                                      engine::HttpClient::Callback callback);
    /// When the request timed out or found no connection, tells the player so and answers true.
    static bool reportNetworkError(const engine::HttpResponse* response);
    /// Never null: a body that is not a JSON object gives an empty dictionary.
    static engine::Dictionary* parseJsonResponse(const engine::HttpResponse* response);

    // --- Texts ---

    static bool isValidEmailAddress(std::string_view text);
    /// An ASCII letter.
    static bool isCharacter(char c);
    /// Digits in groups of three, as in "12 345".
    static std::string getCommaSepStringFromValue(int value);
    /// The first word of a name; one of more than 10 letters is cut to its first 7 and "...".
    static std::string shortenName(std::string_view name);

    // --- The local user record ---

    /// Stores a user object of the backend.
    static void saveCurrentuser(const engine::Dictionary* user);
    /// A user object whose every field that is there has its type and a value that the game can hold.
    static bool isSoundRecord(const engine::Dictionary* user);
    /// A copy without the session token. Every value is a String, the counters too.
    static engine::Dictionary* getCurrentuser();
    static std::string getCurrentUserObjID();
    static int getCurrentUserTotalEarnings();
    static bool isCurrentUserLogedin();
    static bool isCurrentUserFBLogedin();
    /// The counters keep their values until the next login.
    static void logoutCurrentUser();

    // --- The Java side ---

    /// Sends a push message to the device with the push key `receiverId`.
    static void sendNotifications(const std::string& senderId, const std::string& receiverId,
                                  const std::string& message);
    /// Records an analytics event.
    static void ShowFlurryEvent(const std::string& name);
    static void ShowFlurryEventWithTime(const std::string& name);
    static std::string getDeviceID();
    static void shareonFB();
    static void shareonFBLevelUpp();
    /// The rewarded video; notif::kVideoViewed follows when it was watched to its end.
    static void showAdColonyAd();
    /// Whatever the player's setting; Commons::vibratePhone() respects it.
    static void vibratePhone();
    /// The key comes back as notif::kPushKey.
    static void askForOnesignalKey();
    static void disbaleOneSignal();
};
