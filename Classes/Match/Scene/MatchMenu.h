#pragma once

#include <functional>
#include <vector>

#include "engine/ui/Button.h"

/// The menu button in the corner of the match, and the entries that it unfolds.
class MatchMenu : public engine::Button {
public:
    MatchMenu(std::function<void()> onLeave, std::function<void()> onSettings);

private:
    void onMainButtonClicked();
    void onSubMenuClick(const std::function<void()>& action);
    void addEntry(const std::string& title, std::function<void()> action);
    void setSubMenuOpen(bool open);

    std::vector<engine::Button*> entries;
    bool subMenuOpen = false;
};
