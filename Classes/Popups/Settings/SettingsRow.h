#pragma once

#include "engine/ui/Button.h"

/// One line of a settings screen: a title, and a button that posts a notification.
class SettingsRow : public engine::ImageView {
public:
    SettingsRow() : ImageView("row.png") {}

    /// Both titles pass through the text lookup.
    void addControllsWith(std::string_view title, std::string buttonPicture, std::string_view buttonTitle,
                          std::string notification);

    engine::Button* actionButton = nullptr;

private:
    void onButtonPressed() const;

    std::string notificationName;
};
