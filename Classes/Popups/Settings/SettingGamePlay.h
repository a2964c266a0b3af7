#pragma once

#include "Popups/Settings/SettingsScreen.h"

/// The settings over a running match. It keeps all touches from the board, and removes itself.
class SettingGamePlay : public SettingsScreen {
public:
    bool init();

private:
    void onBackPressed() { removeFromParent(); }
    static void onLanguageTapped();
};
