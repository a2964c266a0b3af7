/*
 * Builds the common part of an account form from a layout file and runs its input. A form calls
 * load() first, then looks up its fields and binds its buttons; a node that is missing marks the
 * form incomplete instead of stopping it. The submit button and the Enter key meet in submit(),
 * which decides whether the form's handler may run. Errors and confirmations share one label.
 */
#include "Menus/Login/AccountForm.h"

#include <algorithm>

#include "App/ActivityIndicatorLayer.h"
#include "App/Commons.h"
#include "App/SHUtils.h"
#include "Widgets/Buttons.h"
#include "engine/core/NotificationCenter.h"
#include "engine/platform/Files.h"
#include "engine/scene/DrawNode.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextField.h"

using namespace engine;

namespace {

constexpr Color kShade = colors::kBlack.withAlpha(170);
constexpr Color kErrorColor{255, 150, 130};
constexpr Color kConfirmationColor{160, 240, 140};
constexpr int kOutline = 3;
// The largest share of the screen's height that the panel may take. On a screen 800 high, a panel
// of 900 is limited to a scale of 0.96 * 800 / 900, about 0.85.
constexpr float kTallestPanel = 0.96f;

}  // namespace

bool AccountForm::load(std::string file, std::string_view panelName) {
    layoutFile = std::move(file);
    Node* root = loadLayout(layoutFile);
    panel = find<Node>(root, panelName);
    // Without the panel there is nothing to search, so load() gives up before anything is added to
    // the form.
    if (!panel) return false;

    add(make<DrawNode>(), {})->drawRect({0, 0, width(), height()}, kShade);
    root->setAnchor({0.5f, 0.5f});
    add(root, centre());
    // As wide as the screen asks for, unless that would push the panel off its top and bottom.
    Commons::limitScale(panel, kTallestPanel * height() / panel->height());

    errorLabel = find<Text>(panel, "ErrorMsgLabel");
    outlineText("ErrorMsgLabel");
    bindButton("BackButton", [this] { onBackButtonPressed(); });
    return true;
}

template <class T>
T* AccountForm::find(const Node* parent, std::string_view name) {
    // A null parent counts as a missing node. That lets a box and the node inside it be looked up
    // in one expression, with a null result if either is absent.
    T* node = parent ? parent->childByName<T>(name) : nullptr;
    if (!node) {
        // Never set back to true, so one missing node is remembered however many are found after
        // it.
        complete = false;
        files().reportUnusable(layoutFile);
    }
    return node;
}

Text* AccountForm::findText(std::string_view boxName, std::string_view name) {
    return find<Text>(find<Node>(panel, boxName), name);
}

TextField* AccountForm::findField(std::string_view boxName, std::string_view name) {
    auto* field = find<TextField>(find<Node>(panel, boxName), name);
    if (!field) return nullptr;
    field->onSubmit([this] { submit(); });
    // The order of the calls counts: the first field found is the one that onEnter() puts the
    // cursor in.
    return fields.emplace_back(field);
}

void AccountForm::outlineText(std::string_view name) {
    if (auto* text = find<Text>(panel, name)) text->setOutline(colors::kBlack, kOutline);
}

void AccountForm::bindButton(std::string_view name, std::function<void()> onClick) {
    if (auto* button = find<Button>(panel, name)) setClickAction(*button, std::move(onClick));
}

void AccountForm::bindSubmitButton(std::string_view name, std::function<void()> onSubmit) {
    submitHandler = std::move(onSubmit);
    bindButton(name, [this] { submit(); });
}

void AccountForm::onEnter() {
    // Empties what was typed before, so a form that is shown again starts blank.
    for (TextField* field : fields) {
        field->setText("");
    }
    // Needs at least one field, so a form must have found one before it is entered.
    fields.front()->focus();
}

void AccountForm::submit() {
    // The busy indicator holds touches back, but not the Enter key.
    if (delegate && !ActivityIndicatorLayer::getInstance()->isShown()) submitHandler();
}

// Stops at the first failure, in the order of the form: with both fields empty only the e-mail
// message appears. The password is checked for being there, not for its form.
bool AccountForm::checkCredentials(const std::string& email, const std::string& password) {
    if (email.empty()) {
        showError("Email field cannot be blank");
    } else if (!SHUtils::isValidEmailAddress(email)) {
        showError("Please enter valid email address");
    } else if (password.empty()) {
        showError("Password field cannot be blank");
    } else {
        return true;
    }
    return false;
}

void AccountForm::showError(std::string text) {
    showMessage(std::move(text), kErrorColor);
}

void AccountForm::showConfirmation(std::string text) {
    showMessage(std::move(text), kConfirmationColor);
}

void AccountForm::clearError() {
    showError("");
}

void AccountForm::showMessage(std::string text, Color color) {
    // An empty text hides the label, which is how clearError() works. This has to be read before
    // the text is moved away below.
    errorLabel->setVisible(!text.empty());
    errorLabel->setTextColor(color);
    errorLabel->setText(std::move(text));
}

void AccountForm::close(std::string_view notification) {
    // Removed before the notification goes out, so that observers find the form gone. Nothing
    // after this line uses a member, as leaving the parent may release the form.
    removeFromParent();
    notifications().post(notification);
}
