#pragma once

#include "Popups/Profile/ProfilePopup.h"

struct StrikerRow;

/// Another player's statistics, picture and striker. The record may be null, and may hold anything.
class PublicViewProfileLayer : public ProfilePopup {
public:
    static PublicViewProfileLayer* create(const engine::Dictionary* user) {
        return engine::create<PublicViewProfileLayer>(user);
    }
    bool init(const engine::Dictionary* user);

private:
    void createUI(const engine::Dictionary* user);
    void addSelectedStriker(const StrikerRow& striker);
    void addStrikerStat(const char* caption, int value, float y);
    void loadImagewithURL(const std::string& url);
};
