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

    /// The body of the sign-up request.
    std::string toJson() const;

    std::string userName;
    std::string nickName;
    std::string facebookId;
    std::string email;
    std::string password;
    std::string imageUrl;
    std::string dateOfBirth;
    int coins = 200;
};
