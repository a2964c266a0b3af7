/*
 * Builds the settings rows and connects them to static handlers, which use no state of the scene.
 * Leaving goes through the director or the login screen, and each visit to the main menu creates
 * it anew. Offline mode is read once, in init(), so the account row keeps its wording for the life
 * of the scene.
 */
#include "Menus/Settings/SettingsScene.h"

#include "App/Commons.h"
#include "App/SHUtils.h"
#include "App/SessionManager.h"
#include "Match/GamePlay.h"
#include "Menus/Login/Session.h"
#include "Menus/MainMenuScene.h"
#include "engine/scene/Director.h"
#include "engine/ui/MessageBox.h"

using namespace engine;

bool SettingsScene::init() {
    SHUtils::ShowFlurryEvent("Enter Settings");
    const bool offline = SessionManager::getSharedInstance()->offlineMode;

    addFrame(onBackPressed);
    addHeader("ACCOUNT");
    // Only the wording depends on the mode; both variants run the same handler.
    addRow(offline ? "LogIn" : "Log Out", offline ? "LOGIN" : "LOG OUT", "LogoutNotif", onLogOutTapped);
    addGameOptions("Language", onLanguageTapped);
    addRow("Tutorial", "PLAY", "playTutorialNotif", onPlayTutorialTapped);
    addRulesAndCredits();
    stack(9.5f);
    return true;
}

void SettingsScene::onEnter() {
    // Held pop-ups outlive the scene they were on, so this one asks for them as it comes up.
    Commons::showHeldPopups();
}

void SettingsScene::onBackPressed() {
    director().replaceScene(MainMenuScene::createScene());
}

void SettingsScene::onLogOutTapped() {
    Commons::playClickSound();
    session::openLoginScreen();
}

void SettingsScene::onLanguageTapped() {
    SHUtils::ShowFlurryEvent("Language button pressed");
    MessageBox::show("Coming Soon!", "Language");
    Commons::playClickSound();
}

void SettingsScene::onPlayTutorialTapped() {
    Commons::playClickSound();
    director().replaceScene(GamePlay::createScene(GameType::Tutorial, 0));
}
