#include "Menus/Login/SignUpLayer.h"

#include "App/AdsController.h"
#include "App/Notifications.h"
#include "Menus/Login/RALoginCallbacks.h"
#include "engine/core/Containers.h"
#include "engine/ui/TextField.h"

using namespace engine;

namespace {

constexpr int kDateOfBirthTag = 2;

}  // namespace

bool SignUpLayer::init() {
    if (!load("SignUpLayer.csb", "SignUp_BG")) return false;
    outlineText("MainTitle");
    emailField = findField("EmailBackground", "EmailTextField");
    passwordField = findField("PassBG", "PassTextField");
    nickNameField = findField("NickNameBG", "NickNameTextField");
    dobLabel = findText("DOBBG", "TL_DOB");
    bindSubmitButton("CreateButton", [this] { onRegisterButtonPressed(); });
    if (!isComplete()) return false;

    dobLabel->setTouchEnabled(true);
    dobLabel->setTag(kDateOfBirthTag);
    dobLabel->onClick(dobButtonClickCallback);
    observe<Dictionary>(notif::kDatePicked, [this](Dictionary* date) { datePickerNotif(date); });
    return true;
}

const std::string& SignUpLayer::getUserEmail() const {
    return emailField->text();
}

const std::string& SignUpLayer::getUserPassword() const {
    return passwordField->text();
}

void SignUpLayer::dobButtonClickCallback() {
    AdsController::sharedInstence()->showDatePicker();
}

void SignUpLayer::datePickerNotif(const Dictionary* date) {
    if (date)
        dobLabel->setText(date->text(notif::date::kYear) + "-" + date->text(notif::date::kMonth) + "-" +
                          date->text(notif::date::kDay));
}

void SignUpLayer::onRegisterButtonPressed() {
    if (!checkCredentials(getUserEmail(), getUserPassword())) return;
    if (nickNameField->text().empty()) return showError("Nick Name field cannot be blank");
    if (dobLabel->text().empty()) return showError("Date of birth field cannot be blank");
    clearError();
    delegate->onSubmit(nickNameField->text(), getUserEmail(), getUserPassword(), dobLabel->text());
}
