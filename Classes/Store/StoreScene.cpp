/*
 * Shows the store front and opens what its entries stand for. The entry handlers add a popup as a
 * child of this scene, which stays in place beneath it; the back button leaves for the main menu
 * instead. When a store popup reports its closing through onStoreClosed(), the balances are read
 * again, as a purchase may have changed them.
 */
#include "Store/StoreScene.h"

#include "App/Commons.h"
#include "App/Keys.h"
#include "App/SHUtils.h"
#include "App/Screens.h"
#include "Popups/OpenSign.h"
#include "Popups/PackPopups.h"
#include "Popups/StrikerSelectionScene.h"
#include "Store/ItemSelectionScene.h"
#include "Widgets/Buttons.h"
#include "engine/platform/Settings.h"
#include "engine/ui/ListView.h"

using namespace engine;

Scene* StoreScene::createScene() {
    return makeSceneWith<StoreScene>();
}

bool StoreScene::init() {
    SHUtils::ShowFlurryEvent("Enter Store");
    createUI();
    return true;
}

void StoreScene::onEnter() {
    Commons::showHeldPopups();
}

void StoreScene::createUI() {
    PopupFrame* frame = PopupFrame::addTo(*this, {.title = "STORE", .panel = "store_bg.png", .panelY = 0.48f},
                                          [this] { onBackPressed(); });
    frame->fillPanel(createEntryList());
    balances.addTo(*frame);
    OpenSign::addTo(*frame);
}

Node* StoreScene::createEntryList() {
    ListView* list = ListView::create({0.85f * width(), 0.75f * height()}, ScrollDirection::Horizontal);
    list->addItem(makeButton("btn_striker.png", [this] { onStrikerPressed(); }));
    list->addItem(makeButton("btn_cash.png", [this] { onCashPressed(); }));
    list->addItem(makeButton("btn_coin.png", [this] { onCoinsPressed(); }));
    list->addItem(makeButton("btn_Item.png", [this] { onConsumablesPressed(); }));
    list->addItem(makeButton("btn_luckywheel_store.png", [this] { onLuckyWheelPressed(); }));
    Commons::makeFullWidth(list->content());
    // The gap follows the first entry's height: 200 high gives a margin of 30. front() needs an
    // entry, so this has to stay after the addItem() calls.
    list->setItemMargin(0.15f * list->content()->children().front()->boundingBox().height);
    return list;
}

void StoreScene::onStrikerPressed() {
    // Set before the popup is made, because StrikerRowView reads this flag when it draws its
    // button, and enables "Spin Wheel" only if it is true.
    settings().setBool(keys::kIsFromStore, true);
    addChild(create<StrikerSelectionScene>());
}

void StoreScene::onCashPressed() {
    addChild(create<CashScene>());
}

void StoreScene::onCoinsPressed() {
    addChild(create<CoinsScene>());
}

void StoreScene::onConsumablesPressed() {
    addChild(create<ItemSelectionScene>());
}

void StoreScene::onLuckyWheelPressed() {
    addChild(create<BuySpinWheelScene>());
}

void StoreScene::onBackPressed() {
    screens::open(Screen::MainMenu);
}
