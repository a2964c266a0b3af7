#include "Menus/Login/SignInLayer.h"

#include "App/SHUtils.h"
#include "Menus/Login/RALoginCallbacks.h"
#include "engine/core/NotificationCenter.h"
#include "engine/ui/TextField.h"

using namespace engine;

bool SignInLayer::init() {
    if (!load("LoginByEmailLayer.csb", "Login_BG")) return false;
    getChildAndRegisterCallBacks();
    return isComplete();
}

void SignInLayer::getChildAndRegisterCallBacks() {
    outlineText("MainTitle");
    emailField = findField("EmailTextBoxImage", "EmailText");
    passwordField = findField("PassTextBoxImage", "EmailText_0");
    bindSubmitButton("LoginButton", [this] { onLoginButtonPressed(); });
    bindButton("ForgetPssButton", [this] { onResetPassButtonPressed(); });
    bindButton("SignUpButton", [this] { onSignUpButtonPressed(); });
    bindButton("FacebookLogInButton", onFaceBookPressed);
}

void SignInLayer::onFaceBookPressed() {
    notifications().post(kFacebookNotif);
}

void SignInLayer::onLoginButtonPressed() {
    if (!checkCredentials(emailField->text(), passwordField->text())) return;
    clearError();
    SHUtils::ShowFlurryEvent("Login from Email");
    delegate->onLogin(emailField->text(), passwordField->text());
}
