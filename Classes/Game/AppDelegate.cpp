/*
 * Starts the game and watches how long the player stays away from a match. onLaunch() prepares the
 * engine's services, the stored defaults, the purchases and the screens before it opens the splash
 * scene. onEnterBackground() writes the local time into the settings, and onEnterForeground()
 * reads it back and compares it with the present. When the player has been away too long, a
 * notification is posted, and ending the match is left to whoever observes it.
 */
#include "Game/AppDelegate.h"

#include "App/Commons.h"
#include "App/GameData.h"
#include "App/InAppController.h"
#include "App/JsonConverter.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/Notifications.h"
#include "App/Resources.h"
#include "App/SaveWarning.h"
#include "App/SceneTags.h"
#include "App/Screens.h"
#include "Menus/MainMenuScene.h"
#include "Menus/SplashScene.h"
#include "NetworkLogic/NetworkLogic.h"
#include "Online/OnlineBoard.h"
#include "Online/PlayerSelectionScene.h"
#include "Store/PurchaseLedger.h"
#include "Store/SpinWheel.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Fonts.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "engine/ui/MessageBox.h"

using namespace engine;

namespace {

// The float literal matters: 1 / 60 in whole numbers would be 0, while this gives about 0.0167.
constexpr float kFrameSeconds = 1.0f / 60;
// The limit itself already counts as too long: 45 seconds end the match, 44 do not.
constexpr int kMaxAbsenceSeconds = 45;

/// A moment in local time, as the settings keep it.
struct TimeStamp {
    int year;
    int yearDay;
    int secondsOfDay;

    static TimeStamp now() {
        const std::tm time = wallClock().localTime();
        // The C library counts the days of the year from 0, so 1 January becomes day 1 here, while
        // the year stays a count from 1900. A time of 13:02:05 gives 13 * 3600 + 2 * 60 + 5 =
        // 46925.
        return {time.tm_year, time.tm_yday + 1, time.tm_hour * 3600 + time.tm_min * 60 + time.tm_sec};
    }
};

/// The plain font, then the families that draw the scripts and emoji which neither of the game's fonts has.
std::vector<std::string> fallbackFonts() {
    std::vector<std::string> names{kPlainFont};
    const Dictionary* table = JsonConverter::dictionaryFrom(files().read(kFallbackFontTable).value_or(""));
    const Array* listed = json::arrayField(table, "fonts");
    // Without a usable list the loop below does not run, so the plain font alone is still
    // returned.
    if (!listed) files().reportUnusable(kFallbackFontTable);
    for (std::size_t i = 0; listed && i < listed->size(); ++i) {
        // An entry that is not a string is passed over, and the rest of the list still counts.
        if (const auto* name = listed->get<String>(i)) names.push_back(name->text);
    }
    return names;
}

void setUpResources() {
    // The paths come first because fallbackFonts() below reads its table through the same files().
    files().setSearchPaths({"res", "fonts", "res/GamePlay", "res/Sounds", "res/MainMenu", "res/Store",
                            "res/RoomSelectionScene", "res/FriendsListLayer", "res/MasterScene",
                            "res/Settings", "res/Profile", "res/Languages", "res/Splash", "res/Friends",
                            "res/PlayerSelection", "res/SpinWheel", "res/WinScreen", "res/LeaderBoard"});
    fonts().setFallbacks(fallbackFonts());
    MessageBox::setStyle({"resetPass_popup.png", "btn_keepplaying.png", kGameFont});
}

void writeFirstRunDefaults() {
    settings().setBool(keys::kCoinsCollected, false);
    // True here means that the defaults have been written: onLaunch() calls this function while
    // the flag reads false, so later launches leave the player's own choices alone.
    settings().setBool(keys::kIsVeryFirstTime, true);
    settings().setBool(keys::kPlayTutorial, true);
    settings().setBool(keys::kMusic, true);
    settings().setBool(keys::kVibrate, false);
    Commons::saveCurrentDateandTime();
    Commons::saveCurrentDay();
}

/// The screens that the layers below lead to without knowing them.
void addScreens() {
    screens::add(Screen::MainMenu, MainMenuScene::createScene);
    screens::add(Screen::PlayerSelection, PlayerSelectionScene::createScene);
    screens::add(Screen::SpinWheel, SpinWheel::createScene);
}

int relayState() {
    return static_cast<int>(NetworkLogic::getInstance()->getState());
}

}  // namespace

SurfaceAttributes AppDelegate::surfaceAttributes() const {
    return {.title = "My Game",
            .icon = "icon.png",
            .red = 8,
            .green = 8,
            .blue = 8,
            .alpha = 8,
            .depth = 24,
            .stencil = 8};
}

bool AppDelegate::onLaunch() {
    settings().setBool(keys::kSound, true);
    GameData::getinstance()->opponentData = nullptr;
    director().setFrameInterval(kFrameSeconds);
    setUpResources();
    Commons::makeWithFixedHeight();
    if (!settings().getBool(keys::kIsVeryFirstTime)) writeFirstRunDefaults();
    PurchaseLedger::install();
    SaveWarning::install();
    InAppController::sharedInstence()->resumePurchases();
    installOnlineBoard();
    // The screens are registered before the first scene opens, so that no scene can ask for one
    // too early.
    addScreens();

    director().replaceScene(SplashScene::createScene());
    reportStoredSettings();
    return true;
}

void AppDelegate::reportStoredSettings() {
    constexpr const char* kTitle = SaveWarning::kTitle;
    // There is no default case, so a compiler that checks switches can point out a new problem
    // that has no message yet.
    switch (settings().problem()) {
        case Settings::Problem::None: return;
        case Settings::Problem::RestoredFromCopy:
            return MessageBox::show("Your stored settings were damaged. Their last good copy has been used.",
                                    kTitle);
        case Settings::Problem::Lost:
            return MessageBox::show(
                "Your stored settings were damaged and had no good copy. The game starts "
                "afresh; your account's progress comes back when you log in.",
                kTitle);
        case Settings::Problem::Unreadable:
            return MessageBox::show(
                "Your stored settings cannot be read: the game may not open their file. "
                "Nothing is saved until that is put right.",
                kTitle);
    }
}

void AppDelegate::onEnterBackground() {
    log("state of the app while exiting the Game %i", relayState());
    // One reading supplies all three values. Separate readings around midnight could pair the old
    // day with the new seconds.
    const TimeStamp now = TimeStamp::now();
    settings().setInt(keys::kBackgroundYear, now.year);
    settings().setInt(keys::kBackgroundYearDay, now.yearDay);
    settings().setInt(keys::kBackgroundTime, now.secondsOfDay);
}

void AppDelegate::onEnterForeground() {
    log("in");
    log("state of the app while entring in the Game %i", relayState());
    const Scene* scene = director().runningScene();
    if (!scene) return;
    log("current scene sub tag is %i", scene->subTag);
    if (scene->subTag != scenetag::kMatchSubTag) return;

    const TimeStamp now = TimeStamp::now();
    // This turns negative once midnight has passed: leaving at 86390 and returning at 10 gives
    // -86380. The comparison of days below decides then, and at New Year, when the day falls from
    // 365 to 1, the comparison of years does.
    const int absence = now.secondsOfDay - settings().getInt(keys::kBackgroundTime);
    log("time difference is %i", absence);
    if (now.year > settings().getInt(keys::kBackgroundYear) ||
        now.yearDay > settings().getInt(keys::kBackgroundYearDay) || absence >= kMaxAbsenceSeconds) {
        notifications().post(notif::kConnectionTimeUp);
    }
}
