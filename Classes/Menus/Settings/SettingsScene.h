#pragma once

#include "Popups/Settings/SettingsScreen.h"
#include "engine/scene/Scene.h"

/// The settings as the main menu opens them, with the account and the tutorial.
class SettingsScene : public SettingsScreen {
public:
    static engine::Scene* createScene() { return engine::makeSceneWith<SettingsScene>(); }

    bool init();

protected:
    void onEnter() override;

private:
    static void onBackPressed();
    static void onLogOutTapped();
    static void onLanguageTapped();
    static void onPlayTutorialTapped();
};
