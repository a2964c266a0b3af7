#pragma once

#include "Menus/Login/AccountForm.h"

namespace engine {
class Dictionary;
}

/// The form for a new e-mail account.
class SignUpLayer : public AccountForm {
public:
    bool init();

    const std::string& getUserEmail() const;
    const std::string& getUserPassword() const;

private:
    static void dobButtonClickCallback();
    void datePickerNotif(const engine::Dictionary* date);
    void onRegisterButtonPressed();

    engine::TextField* emailField = nullptr;
    engine::TextField* passwordField = nullptr;
    engine::TextField* nickNameField = nullptr;
    engine::Text* dobLabel = nullptr;
};
