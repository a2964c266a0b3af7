#pragma once

#include "Widgets/StoreHost.h"
#include "engine/scene/Scene.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

class Counter;
class ProfileButton;

/// The hub: the player's balances and level, and the way to every other screen.
class MainMenuScene : public engine::Layer, public StoreHost {
public:
    static engine::Scene* createScene();

    bool init();

    /// Shows the stored coins and cash.
    void updateValues();
    void onStoreClosed() override { updateValues(); }

protected:
    void onEnter() override { startScene(); }

private:
    void startScene();
    void registerNotifications();

    // --- Building, in MainMenuSceneLayout.cpp ---

    void createUI();
    void addCounters();
    void addGameButtons();
    void addBottomRow();
    void animateMenu();
    void addFacebookPrompt();
    void disableButtonForOfflineMode();
    void readyUIforTutorial();

    // --- Acting ---

    void onBrimstallPressed();
    void onSinglePlayerPressed();
    void onLuckWheelPressed();
    void onStorePressed();
    void onLeaderBoardPressed();
    void onSettingPressed();
    void onAddCashPressed();
    void onAddCoinsPressed();
    void onprofilePressed();
    void onLoginThroughFacebook();
    void oncrossPressed();

    void moveToRoomSelectionScene();
    void backToMainMenu();
    /// Shows or hides what would be in the room chooser's way.
    void showCentrepiece(bool visible);
    void onVideoViewed();
    void showCoinsAnimation();

    engine::Layer* mainLayer = nullptr;
    engine::Sprite* logoSprite = nullptr;
    Counter* coinsCounter = nullptr;
    Counter* cashCounter = nullptr;
    engine::Button* addCoinsButton = nullptr;
    engine::Button* addCashButton = nullptr;
    engine::Button* videoButton = nullptr;
    engine::Button* playButton = nullptr;
    engine::Button* luckyWheelButton = nullptr;
    engine::Button* singlePlayerButton = nullptr;
    engine::Button* storeButton = nullptr;
    engine::Button* leaderboardButton = nullptr;
    engine::Button* settingsButton = nullptr;
    ProfileButton* profileButton = nullptr;
    /// Null unless it is on show.
    engine::Button* facebookPromptButton = nullptr;
};
