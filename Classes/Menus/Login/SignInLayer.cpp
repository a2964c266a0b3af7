#include "Menus/Login/SignInLayer.h"

#include "App/SHUtils.h"
#include "Menus/Login/RALoginCallbacks.h"
#include "engine/core/NotificationCenter.h"
#include "engine/ui/TextField.h"

using namespace engine;

bool SignInLayer::init() {
    if (!load("LoginByEmailLayer.csb", "Login_BG")) return false;
    outlineText("MainTitle");
    emailField = findField("EmailTextBoxImage", "EmailText");
    passwordField = findField("PassTextBoxImage", "EmailText_0");
    bindSubmitButton("LoginButton", [this] { onLoginButtonPressed(); });
    bindButton("ForgetPssButton", [this] { close(kResetPasswordNotif); });
    bindButton("SignUpButton", [this] { close(kSignUpNotif); });
    bindButton("FacebookLogInButton", [] { notifications().post(kFacebookNotif); });
    return isComplete();
}

void SignInLayer::onLoginButtonPressed() {
    if (!checkCredentials(emailField->text(), passwordField->text())) return;
    clearError();
    SHUtils::ShowFlurryEvent("Login from Email");
    delegate->onLogin(emailField->text(), passwordField->text());
}
