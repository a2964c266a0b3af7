/*
 * Builds a settings panel that closes by removing itself instead of changing the scene.
 */
#include "Menus/Settings/SettingGamePlay.h"

#include "App/Commons.h"

bool SettingGamePlay::init() {
    addFrame([this] { removeFromParent(); });
    addGameOptions("Languge", Commons::playClickSound);
    addRulesAndCredits();
    stack(6);
    return true;
}
