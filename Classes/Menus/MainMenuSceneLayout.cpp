// The members of MainMenuScene that build the screen.

#include "App/Commons.h"
#include "App/Counters.h"
#include "App/Keys.h"
#include "Menus/MainMenu/MenuLogo.h"
#include "Menus/MainMenu/ProfileButton.h"
#include "Menus/MainMenu/WatchVideoButton.h"
#include "Menus/MainMenuScene.h"
#include "Widgets/Buttons.h"
#include "Widgets/Counter.h"
#include "Widgets/Labels.h"

using namespace engine;

namespace {

// Heights, as fractions of the screen.
constexpr float kCounterRow = 0.9111f;
constexpr float kGameRow = 0.4399f;
constexpr float kBottomRow = 0.0806f;

/// Where the buttons wait, left of the screen or below it, before they slide in.
constexpr float kOffStage = -300;
constexpr float kSlideSeconds = 0.5f;
constexpr float kBottomRowDelay = 0.8f;

constexpr float kLargestTileScale = 1.12f;

constexpr int kShadeZ = 2;
constexpr int kAboveShade = 10;
constexpr int kShadeOpacity = 125;

void slideInFromLeft(Node& node, Vec2 place, float delay) {
    node.setPosition({kOffStage, place.y});
    node.runAction(act::sequence(act::delay(delay), act::moveTo(kSlideSeconds, place, ease::out(5))));
}

void popUp(Node& node, float startX, Vec2 place) {
    node.setPosition({startX, kOffStage});
    node.runAction(
        act::sequence(act::delay(kBottomRowDelay), act::moveTo(kSlideSeconds, place, ease::backOut)));
}

void addSpinBadge(Node& wheelButton) {
    const int spins = counters::get(keys::kSpins);
    if (spins <= 0) return;
    Sprite* badge =
        wheelButton.add(Sprite::create("LuckyWheel_countCircle.png"), wheelButton.pointAt(0.8f, 0.2f));
    badge->add(makeLabel(std::to_string(spins), 35), badge->centre())->setMaxWidth(0.8f * badge->width());
}

void addGlow(Node& storeButton) {
    Sprite* storeNeonSprite = storeButton.add(Sprite::create("store_neon.png"), storeButton.centre());
    storeNeonSprite->setOpacity(0);
    storeNeonSprite->runAction(act::repeat(act::sequence(act::fadeIn(1), act::fadeOut(1)), 4));
}

void greyOut(std::initializer_list<Button*> buttons) {
    for (Button* button : buttons) {
        button->setEnabled(false);
        button->picture()->setColor(colors::kGrey);
    }
}

}  // namespace

void MainMenuScene::createUI() {
    add(Sprite::create("mainmenu_bg.png"), centre());
    mainLayer = add(make<Layer>(), {});
    logoSprite = mainLayer->add(make<MenuLogo>(), pointAt(0.5f, 0.85f));
    addCounters();
    videoButton = mainLayer->add(make<WatchVideoButton>(), pointAt(0.835f, 0.74f));
    addGameButtons();
    addBottomRow();
    animateMenu();
    Commons::makeFullWidth(mainLayer);
    Commons::limitScale(logoSprite, 1);
    for (Button* tile : {playButton, luckyWheelButton, singlePlayerButton}) {
        Commons::limitScale(tile, kLargestTileScale);
    }
}

void MainMenuScene::addCounters() {
    coinsCounter = mainLayer->add(Counter::coins({0.5f, 0.47f}), pointAt(0.85f, kCounterRow));
    addCoinsButton = coinsCounter->add(makeButton("btn_plus.png", [this] { onAddCoinsPressed(); }),
                                       coinsCounter->pointAt(0.1061f, 0.5f));
    cashCounter = mainLayer->add(Counter::cash(), pointAt(0.15f, kCounterRow));
    addCashButton = cashCounter->add(makeButton("btn_plus.png", [this] { onAddCashPressed(); }),
                                     cashCounter->pointAt(0.1165f, 0.5426f));
}

void MainMenuScene::addGameButtons() {
    playButton =
        makeButton("btn_brimstall.png", "btn_brimstall_pressed.png", [this] { onBrimstallPressed(); });
    mainLayer->addChild(playButton, kAboveShade);

    luckyWheelButton =
        makeButton("btn_luckywheel.png", "btn_luckywheel_pressed.png", [this] { onLuckWheelPressed(); });
    mainLayer->addChild(luckyWheelButton);
    addSpinBadge(*luckyWheelButton);

    singlePlayerButton = makeButton("btn_singleplayer.png", "btn_singleplayer_pressed.png",
                                    [this] { onSinglePlayerPressed(); });
    mainLayer->addChild(singlePlayerButton);
}

void MainMenuScene::addBottomRow() {
    storeButton = makeButton("btn_store.png", "btn_store_glow.png", [this] { onStorePressed(); });
    mainLayer->addChild(storeButton);
    addGlow(*storeButton);

    leaderboardButton = makeButton("btnleaderboard.png", [this] { onLeaderBoardPressed(); });
    mainLayer->addChild(leaderboardButton);

    profileButton = make<ProfileButton>();
    setClickAction(*profileButton, [this] { onprofilePressed(); });
    mainLayer->addChild(profileButton, kAboveShade);

    settingsButton = makeButton("btn_settings.png", [this] { onSettingPressed(); });
    mainLayer->addChild(settingsButton);
}

void MainMenuScene::animateMenu() {
    // Evenly across the screen, the middle one under the logo and over the store.
    slideInFromLeft(*playButton, pointAt(0.2f, kGameRow), 1.5f);
    slideInFromLeft(*luckyWheelButton, pointAt(0.5f, kGameRow), 1.0f);
    slideInFromLeft(*singlePlayerButton, pointAt(0.8f, kGameRow), 0.5f);

    popUp(*storeButton, 0.35f * width(), pointAt(0.5f, kBottomRow));
    popUp(*leaderboardButton, 0.2f * width(), pointAt(0.22f, kBottomRow));
    popUp(*profileButton, 0.8665f * width(), pointAt(0.8665f, 0.082f));
    popUp(*settingsButton, 0.1f * width(), pointAt(0.1f, kBottomRow));
}

void MainMenuScene::addFacebookPrompt() {
    facebookPromptButton = makeButton("btn_login_facebook_main.png", [this] { onLoginThroughFacebook(); });
    Commons::makeFullWidthSingle(facebookPromptButton);
    const Rect box = facebookPromptButton->boundingBox();
    mainLayer->add(facebookPromptButton, {0.6f * box.width, cashCounter->y() - box.height});
    facebookPromptButton->add(makeButton("mainmenu_crossnotif.png", [this] { oncrossPressed(); }),
                              facebookPromptButton->pointAt(0.02f, 0.8f));
}

void MainMenuScene::disableButtonForOfflineMode() {
    greyOut({addCoinsButton, addCashButton, playButton, luckyWheelButton, storeButton, leaderboardButton});
    profileButton->disable();
}

void MainMenuScene::readyUIforTutorial() {
    greyOut({addCoinsButton, addCashButton, singlePlayerButton, luckyWheelButton, storeButton,
             leaderboardButton, videoButton});
    profileButton->disable();

    Sprite* shade = mainLayer->add(Sprite::create("BlurScreen.png"), centre(), kShadeZ);
    shade->setOpacity(kShadeOpacity);
    Commons::makeExactFit(shade);

    Sprite* tutorialArrow =
        playButton->add(Sprite::create("arrow_mainmenu.png"), playButton->pointAt(0.5f, 1.3f));
    const Vec2 bob{0, tutorialArrow->width() / 2};
    tutorialArrow->runAction(
        act::repeatForever(act::sequence(act::moveBy(0.5f, bob), act::moveBy(0.5f, -bob))));
}
