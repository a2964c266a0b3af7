/*
 * Fills the shared profile popup from the current user's record. The frame has to come first,
 * because it creates the picture that gets its texture here and the frame on which the captions
 * and lists are placed.
 */
#include "Popups/Profile/ProfileLayer.h"

#include "App/Commons.h"
#include "App/LanguageManager.h"
#include "App/SHUtils.h"
#include "App/StrikerCatalogue.h"
#include "Widgets/Labels.h"
#include "Widgets/PopupFrame.h"
#include "engine/scene/Sprite.h"

using namespace engine;

bool ProfileLayer::init() {
    createUI(SHUtils::getCurrentuser());
    SHUtils::ShowFlurryEvent("Check Own Profile");
    return true;
}

void ProfileLayer::createUI(const Dictionary* user) {
    createFrame({.title = "PROFILE",
                 .titleOutline = 7,
                 .nameSize = 50,
                 .nameOutline = 3,
                 .boxCaption = "Items Purchased:"},
                user);
    // Takes the place of the "user.png" that createFrame() put there.
    picture->setTexture(Commons::getInstance()->userProfileTexture);

    frame->place(makeRightLabel(LanguageManager::getString("Player Stats:"), 40), kCaptionsRight, kTopLineY);
    addStatistics({gamesWon(user), winPercentage(user), bestTime(user)});

    std::vector<std::string> strikers;
    // One picture per owned striker, in the order in which the catalogue gives the ids.
    for (int id : StrikerCatalogue::ownedIds()) {
        strikers.push_back(StrikerCatalogue::find(id).strikerImage);
    }
    addStrikerList(strikers, 0.27f);
}
