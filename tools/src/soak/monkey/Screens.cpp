/*
 * Maps the live scene tree to short screen names by means of one table that pairs a name with an
 * exact class and, where one class serves several screens, a further test. One function lists the
 * table's names; the other walks the game's nodes and reports those that a row fits. The tests
 * read the stored game type, the opponent flag or a dialog's title at the moment of the walk, so
 * the same node can go by another name later.
 */
#include "tools/src/soak/monkey/Screens.h"

#include <functional>
#include <typeindex>

#include "App/GameData.h"
#include "App/GameType.h"
#include "Match/GamePlay.h"
#include "Match/WinningScene.h"
#include "Menus/LeaderBoard/LeaderBoardScene.h"
#include "Menus/Login/ResetPasswordLayer.h"
#include "Menus/Login/SignInLayer.h"
#include "Menus/Login/SignUpLayer.h"
#include "Menus/MainMenuScene.h"
#include "Menus/MasterScene.h"
#include "Menus/Push/ChallengeRequestTopNotifLayer.h"
#include "Menus/Push/FriendRequestTopNotifLayer.h"
#include "Menus/Settings/SettingsScene.h"
#include "Menus/SplashScene.h"
#include "Online/PlayerSelectionScene.h"
#include "Online/PlayerSelectionSceneChellenge.h"
#include "Online/RoomSelectionScene.h"
#include "Popups/PackPopups.h"
#include "Popups/Profile/ProfileLayer.h"
#include "Popups/Profile/PublicViewProfileLayer.h"
#include "Popups/Settings/CreditsLayer.h"
#include "Popups/Settings/RulesLayer.h"
#include "Popups/Settings/SettingGamePlay.h"
#include "Popups/StrikerSelectionScene.h"
#include "Popups/Strikers/StrikerListPopup.h"
#include "Store/ItemSelectionScene.h"
#include "Store/SpinWheel.h"
#include "Store/StoreScene.h"
#include "Widgets/Dialog.h"
#include "engine/ui/MessageBox.h"
#include "tests/driver/Driver.h"

using namespace engine;

namespace screens {
namespace {

using Test = std::function<bool(Node&)>;

struct Screen {
    std::string name;
    // A type_index can be copied and compared, which a vector element needs; a bare type_info
    // cannot be copied.
    std::type_index type;
    /// Tells the screens of one class apart.
    Test matches = {};
};

Test playing(GameType type) {
    return [type](Node&) { return storedGameType() == type; };
}

Test againstComputer(bool computer) {
    return [computer](Node&) { return GameData::getinstance()->opponentIsBot == computer; };
}

// The cast is unchecked, so this test belongs only in rows whose type is Dialog; the lookup
// compares types before it calls the test.
Test titled(const std::string& title) {
    return [title](Node& dialog) { return static_cast<Dialog&>(dialog).titleLabel()->text() == title; };
}

// The first fitting row wins, so a row without a test would hide later rows of the same class.
// With the stored type at GameType::Bot, a GamePlay node fails "tutorial" and "timed-game" and
// stops at "computer-match". A Dialog with a title not listed here fits no row and goes
// unreported.
const std::vector<Screen> kScreens{
    {"splash", typeid(SplashScene)},
    {"login", typeid(MasterScene)},
    {"sign-in", typeid(SignInLayer)},
    {"sign-up", typeid(SignUpLayer)},
    {"password-reset", typeid(ResetPasswordLayer)},
    {"menu", typeid(MainMenuScene)},
    {"settings", typeid(SettingsScene)},
    {"match-settings", typeid(SettingGamePlay)},
    {"rules", typeid(RulesLayer)},
    {"credits", typeid(CreditsLayer)},
    {"profile", typeid(ProfileLayer)},
    {"public-profile", typeid(PublicViewProfileLayer)},
    {"leaderboard", typeid(LeaderBoardScene)},
    {"friend-request", typeid(FriendRequestTopNotifLayer)},
    {"challenge", typeid(ChallengeRequestTopNotifLayer)},
    {"store", typeid(StoreScene)},
    {"wheel", typeid(SpinWheel)},
    {"items", typeid(ItemSelectionScene)},
    {"cash", typeid(CashScene)},
    {"coins", typeid(CoinsScene)},
    {"bullseyes", typeid(BuyBullsEyeScene)},
    {"powder", typeid(BuyPowderScene)},
    {"spins", typeid(BuySpinWheelScene)},
    {"strikers", typeid(StrikerSelectionScene)},
    {"standard-strikers", typeid(StandardStrikersScene)},
    {"premium-strikers", typeid(PremiumStrikersScene)},
    {"rooms", typeid(RoomSelectionScene)},
    {"search", typeid(PlayerSelectionScene)},
    {"challenge-wait", typeid(PlayerSelectionSceneChellenge)},
    {"tutorial", typeid(GamePlay), playing(GameType::Tutorial)},
    {"timed-game", typeid(GamePlay), playing(GameType::Timed)},
    {"computer-match", typeid(GamePlay), playing(GameType::Bot)},
    {"online-match", typeid(GamePlay), playing(GameType::Online)},
    {"computer-results", typeid(WinningScene), againstComputer(true)},
    {"online-results", typeid(WinningScene), againstComputer(false)},
    {"leave-dialog", typeid(Dialog), titled("Leave")},
    {"game-over-dialog", typeid(Dialog), titled("Game over!")},
    {"tutorial-end-dialog", typeid(Dialog), titled("Complete")},
    {"level-up-dialog", typeid(Dialog), titled("Level Up!")},
    {"message", typeid(MessageBox)},
};

}  // namespace

std::vector<std::string> names() {
    std::vector<std::string> all;
    all.reserve(kScreens.size());
    for (const Screen& screen : kScreens) {
        all.push_back(screen.name);
    }
    return all;
}

// Two shown nodes of one class give two entries, and no match gives an empty list. The node
// pointers are borrowed from the scene tree, so use them before the game runs on and may remove
// those nodes.
std::vector<Showing> showing(const Driver& game) {
    std::vector<Showing> found;
    for (Node* node : game.findAll<Node>()) {
        // A screen is never a leaf, and most nodes are.
        if (node->children().empty() || !node->isShown()) continue;
        // Through the reference this yields the node's dynamic class. The match is exact: a
        // subclass of a listed class needs its own row.
        const std::type_index type = typeid(*node);
        const auto screen = std::ranges::find_if(kScreens, [&](const Screen& candidate) {
            // An empty test means that the class alone decides; calling an empty std::function
            // would throw.
            return candidate.type == type && (!candidate.matches || candidate.matches(*node));
        });
        if (screen != kScreens.end()) found.push_back({screen->name, node});
    }
    return found;
}

}  // namespace screens
