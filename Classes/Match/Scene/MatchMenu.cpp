/*
 * Builds a button that fades a column of entries in and out. The entries are made once, in the
 * constructor; opening and closing changes just their opacity and whether they are enabled, in
 * step with one flag.
 */
#include "Match/Scene/MatchMenu.h"

#include "App/Commons.h"
#include "Widgets/Buttons.h"

using namespace engine;

namespace {
constexpr float kFadeSeconds = 0.5f;
constexpr int kEntryZ = 1001;
}  // namespace

MatchMenu::MatchMenu(std::function<void()> onLeave, std::function<void()> onSettings)
    : Button("menu_button.png") {
    onClick([this] { onMainButtonClicked(); });
    addEntry("Leave", std::move(onLeave));
    addEntry("Settings", std::move(onSettings));
    // Needs no action of its own, since onSubMenuClick() folds the menu before it runs any entry's
    // action.
    addEntry("Close", [] {});
}

void MatchMenu::onMainButtonClicked() {
    Commons::playClickSound();
    setSubMenuOpen(!subMenuOpen);
}

void MatchMenu::onSubMenuClick(const std::function<void()>& action) {
    setSubMenuOpen(false);
    action();
}

void MatchMenu::addEntry(const std::string& title, std::function<void()> action) {
    Button* entry = makeTitledButton("menu_subbuttin.png", title, 40,
                                     [this, action = std::move(action)] { onSubMenuClick(action); });
    entry->setOpacity(0);
    entry->setEnabled(false);
    // Taken before the push, so the first entry rises by 0 and the third by two entry heights.
    const float rise = static_cast<float>(entries.size()) * entry->height();
    entries.push_back(add(entry, {width(), height() + rise}, kEntryZ));
}

void MatchMenu::setSubMenuOpen(bool open) {
    subMenuOpen = open;
    for (Button* entry : entries) {
        // Ends a fade still under way, which would otherwise work against the new one after a
        // quick second tap.
        entry->stopAllActions();
        entry->runAction(open ? act::fadeIn(kFadeSeconds) : act::fadeOut(kFadeSeconds));
        entry->setEnabled(open);
    }
}
