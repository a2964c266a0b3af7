/*
 * Offers two buttons, each of which opens a list of strikers over this menu.
 */
#include "Popups/StrikerSelectionScene.h"

#include "Popups/OpenSign.h"
#include "Popups/Strikers/StrikerListPopup.h"
#include "Widgets/Buttons.h"

using namespace engine;

bool StrikerSelectionScene::init() {
    createUI();
    return true;
}

void StrikerSelectionScene::createUI() {
    PopupFrame* frame =
        addFrame({.title = "STRIKERS", .panel = "store_bg.png", .panelY = 0.48f, .titleOutline = 3});
    frame->place(makeButton("btn_striker_standard.png", [this] { onStandardPressed(); }), 0.3f, 0.46f);
    frame->place(makeButton("btn_striker_premium.png", [this] { onPremiumPressed(); }), 0.7f, 0.46f);
    OpenSign::addTo(*frame);
}

void StrikerSelectionScene::onStandardPressed() {
    // The list becomes a child of this menu, so the menu stays beneath it, and removing the menu
    // takes the list along.
    addChild(create<StandardStrikersScene>());
}

void StrikerSelectionScene::onPremiumPressed() {
    addChild(create<PremiumStrikersScene>());
}
