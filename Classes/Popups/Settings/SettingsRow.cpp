/*
 * Builds a settings row whose button knows nothing of its effect: a press only posts the stored
 * name, and whoever observes that name acts on it.
 */
#include "Popups/Settings/SettingsRow.h"

#include "App/LanguageManager.h"
#include "App/Resources.h"
#include "Widgets/Labels.h"
#include "engine/core/NotificationCenter.h"

using namespace engine;

void SettingsRow::addControllsWith(std::string_view title, std::string buttonPicture,
                                   std::string_view buttonTitle, std::string notification) {
    // Kept in the row because the button's handler reads it at each press, long after this call.
    notificationName = std::move(notification);
    add(makeLeftLabel(LanguageManager::getString(title), 50, 5), pointAt(0.03f, 0.5f));

    actionButton = add(Button::create(std::move(buttonPicture)), pointAt(0.97f, 0.5f));
    actionButton->setAnchor(kAnchorRight);
    actionButton->setTitle(LanguageManager::getString(buttonTitle), kGameFont, 40);
    actionButton->onClick([this] { onButtonPressed(); });
}

void SettingsRow::onButtonPressed() const {
    notifications().post(notificationName);
}
