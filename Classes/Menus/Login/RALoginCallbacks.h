#pragma once

#include <string>

/// Takes the checked input of the account forms.
class RALoginCallbacks {
public:
    virtual ~RALoginCallbacks() = default;

    virtual void onLogin(const std::string& email, const std::string& password) = 0;
    /// `dateOfBirth` is "year-month-day".
    virtual void onSubmit(const std::string& nickName, const std::string& email, const std::string& password,
                          const std::string& dateOfBirth) = 0;
    virtual void onCross(int) = 0;
    virtual void onFBLogin() = 0;
    virtual void onReset(const std::string& email) = 0;
};
