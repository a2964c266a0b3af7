#include "Menus/Login/ResetPasswordLayer.h"

#include "App/SHUtils.h"
#include "Menus/Login/RALoginCallbacks.h"
#include "engine/ui/TextField.h"

bool ResetPasswordLayer::init() {
    if (!load("ForgotPasswordLayer.csb", "ResetBG")) return false;
    getChildAndRegisterCallBacks();
    return isComplete();
}

void ResetPasswordLayer::getChildAndRegisterCallBacks() {
    outlineText("Title");
    outlineText("InformationText");
    emailField = findField("EmailBackground", "EmailTextField");
    bindSubmitButton("ResetButton", [this] { onResetButtonPressed(); });
}

void ResetPasswordLayer::onResetButtonPressed() {
    const std::string& email = emailField->text();
    if (email.empty()) return showError("Email field cannot be blank.");
    if (!SHUtils::isValidEmailAddress(email)) return showError("Please enter valid email address.");
    delegate->onReset(email);
}
