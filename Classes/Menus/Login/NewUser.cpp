/*
 * Describes a new account and turns it into the JSON body of a sign-up. Three kinds of player
 * start here, by e-mail, as guest and through Facebook, and each fills in only the fields it has.
 * toJson() leaves out identity texts that are empty, so the same code serves all three, and then
 * adds the record that a new player starts with.
 */
#include "Menus/Login/NewUser.h"

#include "App/Config.h"
#include "App/JsonConverter.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/Notifications.h"
#include "App/SHUtils.h"

using namespace engine;

namespace {

// Set by fromFacebook() alone. The e-mail and guest accounts keep the default that NewUser gives
// to coins.
constexpr int kFacebookCoins = 1000;
// Sent when no date of birth is known, so the field always holds a complete date.
constexpr char kUnknownBirthday[] = "1900-01-01T12:12:34.448Z";

// Expects a bare date and appends midnight in UTC: "1990-05-17" becomes
// "1990-05-17T00:00:00.000Z". A date that already has a time would come out malformed.
Dictionary* birthday(const std::string& date) {
    return json::object(
        {{"__type", "Date"}, {"iso", date.empty() ? kUnknownBirthday : date + "T00:00:00.000Z"}});
}

}  // namespace

NewUser NewUser::withEmail(std::string nickName, const std::string& email, std::string password,
                           std::string dateOfBirth) {
    // The address is stored twice, as the user name for logging in and as the contact address.
    return {.userName = email,
            .nickName = std::move(nickName),
            .email = email,
            .password = std::move(password),
            .dateOfBirth = std::move(dateOfBirth)};
}

NewUser NewUser::guest() {
    // The same device gives the same name each time, which is how a returning guest finds the
    // account again. There is no e-mail address, so toJson() sends none.
    return {.userName = "guest" + SHUtils::getDeviceID(),
            .nickName = "Guest",
            .password = config().guestPassword};
}

NewUser NewUser::fromFacebook(const Dictionary* data) {
    // The overload below sets what follows from the id, the token and the name. The e-mail address
    // and the birthday are added here and may be empty if the data has none.
    NewUser user = fromFacebook(json::textField(data, notif::facebook::kId),
                                json::textField(data, notif::facebook::kAccessToken),
                                json::textField(data, notif::facebook::kUserName));
    user.email = json::textField(data, notif::facebook::kEmail);
    user.dateOfBirth = json::textField(data, notif::facebook::kDateOfBirth);
    return user;
}

// Leaves userName and password empty on purpose of toJson(), which then identifies the account by
// authData instead. The id is escaped because it becomes one segment of the picture's path.
NewUser NewUser::fromFacebook(const std::string& facebookId, const std::string& accessToken,
                              const std::string& name) {
    return {.nickName = name,
            .facebookId = facebookId,
            .accessToken = accessToken,
            .imageUrl = config().facebookGraphBaseUrl + "/" + SHUtils::escapePathSegment(facebookId) +
                        "/picture?type=normal&height=200&width=200",
            .coins = kFacebookCoins};
}

std::string NewUser::toJson() const {
    // The backend takes "FBId" from the verified token. It is no user name, and such an account has no
    // password.
    const std::pair<const char*, const std::string&> identity[] = {{"username", userName},
                                                                   {keys::kNickName, nickName},
                                                                   {keys::kEmail, email},
                                                                   {"password", password},
                                                                   {keys::kImageUrl, imageUrl}};
    // The same for each kind of account except for the coins and the birthday. These values are
    // sent even when they are 0 or empty, unlike the identity texts.
    const Dictionary* startingRecord = json::object({{keys::kCoins, coins},
                                                     {keys::kSelectedStriker, 0},
                                                     {keys::kCash, 2},
                                                     {keys::kSpins, 1},
                                                     {keys::kPowder, 1},
                                                     {keys::kBullseye, 1},
                                                     {keys::kGames, 0},
                                                     {keys::kWins, 0},
                                                     {keys::kPotted, 0},
                                                     {keys::kBestTime, 0},
                                                     {keys::kXp, 0},
                                                     {keys::kUnlockedStrikers, "0"},
                                                     {keys::kTotalWinnings, 0},
                                                     {keys::kMonthWinnings, 0},
                                                     {keys::kWinStreak, 0},
                                                     {keys::kPushKey, ""},
                                                     {keys::kDateOfBirth, birthday(dateOfBirth)}});
    auto* body = make<Dictionary>();
    for (const auto& [key, text] : identity) {
        // An empty text is left out rather than sent as "". A guest's body thus has a user name,
        // nickname and password, but no e-mail address or picture.
        if (!text.empty()) body->setText(key, text);
    }
    // The id decides whether this is a Facebook account. Only then are the id and the access token
    // sent, nested under the provider's name.
    if (!facebookId.empty()) {
        body->set(
            "authData",
            json::object({{"facebook", json::object({{"id", facebookId}, {"access_token", accessToken}})}}));
    }
    // Copied key by key, so the starting values lie at the top level of the body beside the
    // identity. A key used in both would end up with the starting value.
    for (const auto& [key, value] : *startingRecord) {
        body->set(key, value);
    }
    return JsonConverter::strFrom(body);
}
