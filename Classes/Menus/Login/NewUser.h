#pragma once

#include <string>

namespace engine {
class Dictionary;
}

/// What sets one new account apart from another. An empty text is not sent.
struct NewUser {
    /// `dateOfBirth` is "year-month-day".
    static NewUser withEmail(std::string nickName, const std::string& email, std::string password,
                             std::string dateOfBirth);
    /// The one guest of this device.
    static NewUser guest();
    /// From the data of notif::kFacebookUserData. Facebook may withhold the address and the birthday.
    static NewUser fromFacebook(const engine::Dictionary* data);
    /// From a sign-in answer, which names the player but says no more.
    static NewUser fromFacebook(const std::string& facebookId, const std::string& accessToken,
                                const std::string& name);

    /// The body of the sign-up request. A Facebook player's signs in with the token, and makes the account
    /// only if there is none.
    std::string toJson() const;

    std::string userName;
    std::string nickName;
    std::string facebookId;
    std::string accessToken;
    std::string email;
    std::string password;
    std::string imageUrl;
    std::string dateOfBirth;
    int coins = 200;
};
