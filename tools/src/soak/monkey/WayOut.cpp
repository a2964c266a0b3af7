#include "tools/src/soak/monkey/WayOut.h"

#include <algorithm>

#include "Menus/MainMenuScene.h"
#include "Menus/Push/PushPopup.h"
#include "Menus/Settings/SettingsScene.h"
#include "engine/ui/Button.h"
#include "tests/driver/Driver.h"
#include "tools/src/soak/monkey/Monkey.h"
#include "tools/src/soak/monkey/Screens.h"

using namespace engine;

namespace {

constexpr int kTries = 300;
constexpr float kSecondsPerTry = 0.5f;

/// By picture or by title.
constexpr std::string_view kExits[] = {
    "btn_back.png", "btn_login_guest.png", "menu_button.png", "Leave", "Main menu", "Continue playing", "OK"};

bool looksLikeExit(const Button& button) {
    return std::ranges::count(kExits, button.normalPicture()) +
               std::ranges::count(kExits, button.titleText()) >
           0;
}

// The topmost exit is nearly always the right one. A push pop-up has none, so any of its buttons is tried.
const Button* nextToTry(const Driver& game, soak::Dice& dice) {
    std::vector<Button*> buttons = game.findAll<Button>();
    std::erase_if(buttons, [](const Button* b) { return !b->isEnabled() || !Driver::isOnScreen(*b); });
    const std::vector<screens::Showing> showing = screens::showing(game);
    const Node* top = showing.empty() ? nullptr : showing.back().node;
    const bool isPush = dynamic_cast<const PushPopup*>(top) != nullptr;
    std::erase_if(buttons,
                  [&](const Button* b) { return isPush ? !b->isDescendantOf(*top) : !looksLikeExit(*b); });
    if (buttons.empty()) return nullptr;
    return isPush || dice.oneIn(4) ? dice.oneOf(buttons) : buttons.back();
}

// Being on the menu is not enough: something unseen could be swallowing its touches.
bool menuAnswers(Driver& game) {
    if (screens::showing(game).size() != 1 || !game.find<MainMenuScene>()) return false;
    return game.tapPicture("btn_settings.png") && game.find<SettingsScene>() &&
           game.tapPicture("btn_back.png") && game.find<MainMenuScene>();
}

}  // namespace

bool findWayOut(Driver& game, Monkey& monkey, soak::Dice& dice) {
    for (int i = 0; i < kTries; ++i) {
        // Each time, because the login screen can open the desktop's sign-in dialog by itself.
        monkey.calmDown();
        if (menuAnswers(game)) return true;
        game.tap(nextToTry(game, dice));
        game.run(kSecondsPerTry);
    }
    return false;
}
