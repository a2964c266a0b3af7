#pragma once

#include "Menus/Login/AccountForm.h"

/// The form that asks for the e-mail with which to choose a new password.
class ResetPasswordLayer : public AccountForm {
public:
    bool init();

private:
    void getChildAndRegisterCallBacks();
    void onResetButtonPressed();

    engine::TextField* emailField = nullptr;
};
