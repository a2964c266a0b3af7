#pragma once

#include "Menus/Login/AccountForm.h"

/// The form for an e-mail address and its password, which also leads to the other two forms.
class SignInLayer : public AccountForm {
public:
    static constexpr char kResetPasswordNotif[] = "ResetPassNotif";
    static constexpr char kSignUpNotif[] = "SingUpNotif";
    static constexpr char kFacebookNotif[] = "SingInFBNotif";

    bool init();

private:
    void getChildAndRegisterCallBacks();

    void onLoginButtonPressed();
    void onResetPassButtonPressed() { close(kResetPasswordNotif); }
    void onSignUpButtonPressed() { close(kSignUpNotif); }
    static void onFaceBookPressed();

    engine::TextField* emailField = nullptr;
    engine::TextField* passwordField = nullptr;
};
