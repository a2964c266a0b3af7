/*
 * Shows the items menu, two picture buttons in a frame; each opens its pack popup as a child of
 * this one, so the menu stays in place while the packs are shown.
 */
#include "Store/ItemSelectionScene.h"

#include "Popups/OpenSign.h"
#include "Popups/PackPopups.h"
#include "Widgets/Buttons.h"

using namespace engine;

bool ItemSelectionScene::init() {
    createUI();
    return true;
}

void ItemSelectionScene::createUI() {
    PopupFrame* frame = addFrame({.title = "ITEMS", .panel = "store_bg.png", .panelY = 0.48f});
    frame->place(makeButton("btn_powder.png", [this] { onPowderPressed(); }), 0.3f, 0.46f);
    frame->place(makeButton("btn_bullseye.png", [this] { onBullsEyePressed(); }), 0.7f, 0.46f);
    OpenSign::addTo(*frame);
}

void ItemSelectionScene::onPowderPressed() {
    addChild(create<BuyPowderScene>());
}

void ItemSelectionScene::onBullsEyePressed() {
    addChild(create<BuyBullsEyeScene>());
}
