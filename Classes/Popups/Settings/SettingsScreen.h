#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class ScrollView;
}

class SettingsRow;

/// What the settings scene and the settings of a match share. A subclass calls addFrame(), adds its headers
/// and rows from the top down, and ends with stack().
class SettingsScreen : public engine::Layer {
protected:
    void addFrame(std::function<void()> onBack);

    void addHeader(std::string_view text);
    /// The button posts the notification, which this screen observes with `onTapped`.
    SettingsRow* addRow(std::string_view title, std::string_view buttonTitle, const char* notification,
                        std::function<void()> onTapped, std::string buttonPicture = "btn_logOut.png");
    /// The header "GAME OPTIONS", and the rows for sound, vibration and language.
    void addGameOptions(std::string_view languageTitle, std::function<void()> onLanguageTapped);
    void addRulesAndCredits();

    /// Scales and places the headers and rows, in a list as long as this many rows and a few gaps.
    void stack(float lengthInRows);

private:
    void onSoundTapped();
    void onVibrationTapped();
    void onRulsTapped();
    void onCreditsTapped();

    engine::ScrollView* scrollView = nullptr;
    SettingsRow* soundRow = nullptr;
    SettingsRow* vibrationRow = nullptr;
};
