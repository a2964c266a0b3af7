/*
 * Builds the room chooser as a back button over a carousel holding one card per room in RoomTable.
 * A chosen card comes back as its tag, which is the room's id, and is looked up again in the
 * table. From there the path splits: a room the player can't afford opens the coin store on top of
 * this layer, and an affordable one becomes the current room before the scene changes.
 */
#include "Online/RoomSelectionScene.h"

#include "App/Commons.h"
#include "App/Notifications.h"
#include "App/RoomTable.h"
#include "App/SHUtils.h"
#include "NetworkLogic/NetworkLogic.h"
#include "Online/PlayerSelectionScene.h"
#include "Online/Rooms/CoverView.h"
#include "Online/Rooms/RoomSprite.h"
#include "Popups/PackPopups.h"
#include "Widgets/Buttons.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Strings.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

constexpr int kPopupZ = 1000;
// The carousel spaces its cards half a view apart, so the centre card is at full size, its
// neighbours at 0.75 and the next ones at 0.5.
constexpr float kScaleLostPerCard = 0.25f;
/// Keeps the centre card clear of the menu's store button.
constexpr float kCarouselLift = 50;

}  // namespace

bool RoomSelectionScene::init() {
    createUI();
    return true;
}

void RoomSelectionScene::onEnter() {
    Commons::showHeldPopups();
}

void RoomSelectionScene::createUI() {
    addRoomScroller();
    // Above the carousel, so that a press on it never also reaches a card.
    Commons::makeFullWidthSingle(add(makeBackButton([this] { onBackPressed(); }), pointAt(0.1f, 0.0806f)));
}

void RoomSelectionScene::addRoomScroller() {
    auto* carousel = add(make<CoverView>(size(), width() / 2, kScaleLostPerCard), {0, kCarouselLift});
    for (const Room& room : RoomTable::rooms()) {
        carousel->addCard(make<RoomSprite>(room));
    }
    carousel->onCardChosen([this](const Node& card) { onRoomButtonPressedWithID(card.tag()); });
}

void RoomSelectionScene::onBackPressed() {
    removeFromParent();
    notifications().post(notif::kProfileRemove);
}

void RoomSelectionScene::onRoomButtonPressedWithID(int id) {
    const Room* room = RoomTable::find(id);
    // An id that the table doesn't know is ignored without a sound.
    if (!room) return;
    Commons::playClickSound();
    log("curr price is %d", room->entryFee());
    if (!room->isAffordable()) {
        NetworkLogic::getInstance()->delegate = nullptr;
        addChild(create<CoinsScene>(), kPopupZ);
        return;
    }
    RoomTable::choose(*room);
    log("room winning price is %i and room losing point is %i", room->winningPoints, room->losingPoints);
    SHUtils::ShowFlurryEvent(format("Room selected with ID %i", id));
    director().replaceScene(PlayerSelectionScene::createScene());
}

void RoomSelectionScene::backFromStore() {
    // The cast yields null when the parent is no StoreHost, and then nobody is told.
    if (auto* menu = dynamic_cast<StoreHost*>(parent())) menu->onStoreClosed();
}
