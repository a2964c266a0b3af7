#include "Menus/MainMenuScene.h"

#include "App/ActivityIndicatorLayer.h"
#include "App/Commons.h"
#include "App/Counters.h"
#include "App/GameData.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/Notifications.h"
#include "App/RecordRequest.h"
#include "App/SHUtils.h"
#include "App/SceneTags.h"
#include "App/SessionManager.h"
#include "Match/GamePlay.h"
#include "Menus/LeaderBoard/LeaderBoardScene.h"
#include "Menus/Login/Session.h"
#include "Menus/MainMenu/ProfileButton.h"
#include "Menus/MainMenu/WatchVideoButton.h"
#include "Menus/Settings/SettingsScene.h"
#include "Online/RoomSelectionScene.h"
#include "Popups/PackPopups.h"
#include "Popups/Profile/ProfileLayer.h"
#include "Store/SpinWheel.h"
#include "Store/StoreScene.h"
#include "Widgets/Counter.h"
#include "Widgets/RewardEffects.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

constexpr int kRoomChooserZ = 10;
constexpr int kPopupZ = 1000;
constexpr float kRewardDelay = 0.3f;

void grantDailySpin() {
    if (!Commons::isNewDay()) return;
    Commons::saveCurrentDay();
    const RecordRequest grant("daily_spin");
    counters::add(keys::kSpins, 1);
}

/// Once after each login, as soon as nothing more pressing is on the menu.
bool takeFacebookPromptTurn() {
    if (SHUtils::isCurrentUserFBLogedin() || !settings().getBool(keys::kIsFromMaster)) return false;
    settings().setBool(keys::kIsFromMaster, false);
    return true;
}

}  // namespace

Scene* MainMenuScene::createScene() {
    Scene* scene = makeSceneWith<MainMenuScene>();
    scene->setTag(scenetag::kHoldsChallenges);
    return scene;
}

bool MainMenuScene::init() {
    GameData::getinstance()->opponentData = nullptr;
    ActivityIndicatorLayer::getInstance()->stopActivity();
    return true;
}

void MainMenuScene::startScene() {
    SHUtils::ShowFlurryEvent("Enter Main Menu");
    director().runningScene()->setTag(scenetag::kMainMenu);
    Commons::showHeldPopups();
    grantDailySpin();
    createUI();
    registerNotifications();

    if (SessionManager::getSharedInstance()->offlineMode) {
        disableButtonForOfflineMode();
    } else if (settings().getBool(keys::kPlayTutorial)) {
        readyUIforTutorial();
    } else if (takeFacebookPromptTurn()) {
        addFacebookPrompt();
    }
}

void MainMenuScene::registerNotifications() {
    observe(notif::kProfileRemove, [this] { backToMainMenu(); });
    observe(notif::kVideoViewed, [this] { onVideoViewed(); });
}

void MainMenuScene::updateValues() {
    coinsCounter->refresh();
    cashCounter->refresh();
}

void MainMenuScene::onVideoViewed() {
    {
        const RecordRequest reward("free_coins", json::object({{"place", "menu"}}));
        counters::add(keys::kCoins, WatchVideoButton::kRewardCoins);
    }
    updateValues();
    runAction(act::after(kRewardDelay, [this] { showCoinsAnimation(); }));
}

void MainMenuScene::showCoinsAnimation() {
    Commons::playClickSound();
    showGrowingReward(*this);
}

void MainMenuScene::onBrimstallPressed() {
    if (!settings().getBool(keys::kPlayTutorial)) return moveToRoomSelectionScene();
    director().replaceScene(GamePlay::createScene(GameType::Tutorial, 0));
}

void MainMenuScene::onSinglePlayerPressed() {
    GameData::getinstance()->setBackshotsAllowed(true);
    director().replaceScene(GamePlay::createScene(GameType::Timed, 0));
}

void MainMenuScene::onLuckWheelPressed() {
    director().replaceScene(SpinWheel::createScene());
}

void MainMenuScene::onStorePressed() {
    director().replaceScene(StoreScene::createScene());
}

void MainMenuScene::onLeaderBoardPressed() {
    director().replaceScene(LeaderBoardScene::createScene());
}

void MainMenuScene::onSettingPressed() {
    director().replaceScene(SettingsScene::createScene());
}

void MainMenuScene::onAddCashPressed() {
    addChild(create<CashScene>(), kPopupZ);
}

void MainMenuScene::onAddCoinsPressed() {
    addChild(create<CoinsScene>(), kPopupZ);
}

void MainMenuScene::onprofilePressed() {
    addChild(ProfileLayer::create());
}

void MainMenuScene::onLoginThroughFacebook() {
    GameData::getinstance()->autoFacebookLogin = true;
    session::openLoginScreen();
}

void MainMenuScene::oncrossPressed() {
    if (facebookPromptButton) std::exchange(facebookPromptButton, nullptr)->removeFromParent();
}

void MainMenuScene::moveToRoomSelectionScene() {
    oncrossPressed();
    showCentrepiece(false);
    addChild(create<RoomSelectionScene>(), kRoomChooserZ);
}

void MainMenuScene::backToMainMenu() {
    showCentrepiece(true);
}

void MainMenuScene::showCentrepiece(bool visible) {
    for (Node* node : std::initializer_list<Node*>{playButton, luckyWheelButton, singlePlayerButton,
                                                   logoSprite, videoButton, settingsButton, profileButton}) {
        node->setVisible(visible);
    }
}
