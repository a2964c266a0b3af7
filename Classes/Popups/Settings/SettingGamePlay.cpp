/*
 * Builds the settings shown during a match: one header and five rows, then stacks them.
 */
#include "Popups/Settings/SettingGamePlay.h"

#include "App/Commons.h"

bool SettingGamePlay::init() {
    addFrame([this] { onBackPressed(); });
    addGameOptions("Languge", onLanguageTapped);
    addRulesAndCredits();
    stack(6);
    return true;
}

void SettingGamePlay::onLanguageTapped() {
    Commons::playClickSound();
}
