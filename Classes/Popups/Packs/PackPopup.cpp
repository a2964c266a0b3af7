/*
 * Lays out a store popup from its shelf: a title, the player's balance or item count, and one tile
 * per pack. Pressing a tile's button only asks InAppController for the product. The celebration
 * hangs on the later notice that a purchase was credited, so a purchase without that notice shows
 * no effect here.
 */
#include "Popups/Packs/PackPopup.h"

#include "App/Commons.h"
#include "App/InAppController.h"
#include "App/LanguageManager.h"
#include "App/Notifications.h"
#include "App/Resources.h"
#include "Popups/Balances.h"
#include "Popups/Packs/PackShelf.h"
#include "Widgets/Counter.h"
#include "Widgets/Labels.h"
#include "Widgets/RewardEffects.h"
#include "engine/core/Containers.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {
constexpr Vec2 kCurrencyTilePlaces[] = {{0.21f, 0.6f},  {0.5f, 0.6f},  {0.79f, 0.6f},
                                        {0.21f, 0.29f}, {0.5f, 0.29f}, {0.79f, 0.29f}};
constexpr Vec2 kItemTilePlaces[] = {{0.28f, 0.35f}, {0.72f, 0.35f}};
}  // namespace

bool PackPopup::init() {
    createUI();
    observe<String>(notif::kPurchaseCredited, [this](String* productId) { inAppPurchased(productId->text); });
    return true;
}

void PackPopup::createUI() {
    PopupFrame* frame = addFrame({.title = shelf.title, .panel = shelf.panel, .titleSize = shelf.titleSize});
    if (shelf.sellsCurrency()) {
        // The temporary may go at once, because the frame owns the counters it places.
        Balances().addTo(*frame);
    } else {
        frame->place(make<Counter>(shelf.countPlate, shelf.counterKey, shelf.countAt, 35), 0.5f, 0.7f);
    }

    int index = 0;
    for (const Pack& pack : shelf.packs) {
        const Vec2 place = tilePlace(index++);
        // The index has already moved on, so the first pack gets place 0 and tag 1.
        frame->place(createBuyButton(pack, index), place.x, place.y);
    }
}

Vec2 PackPopup::tilePlace(int index) const {
    // A currency shelf has room for six packs and an item shelf for two, and the index isn't
    // checked against that.
    return shelf.sellsCurrency() ? kCurrencyTilePlaces[index] : kItemTilePlaces[index];
}

Node* PackPopup::createBuyButton(const Pack& pack, int tag) {
    const PackTileStyle& style = shelf.tile;
    Sprite* tile = Sprite::create(style.background);
    tile->add(Sprite::create(pack.picture), tile->pointAt(0.3f, 0.5f));
    if (pack.name) tile->add(makeLabel(LanguageManager::getString(pack.name), 30), tile->pointAt(0.5f, 0.9f));
    tile->add(makeLabel(LanguageManager::getString(pack.amountText), style.amountFontSize),
              tile->pointAt(0.72f, style.amountY))
        ->setMaxWidth(0.38f * tile->width());

    Button* button = tile->add(Button::create(style.buyButton), tile->pointAt(0.72f, 0.35f));
    button->setTitle(pack.priceText, kGameFont, 35);
    button->setTag(tag);
    // Holding the pack by reference works because the shelves and their packs are constants that
    // last as long as the program.
    button->onClick([this, &pack] { onBuyPressed(pack); });
    return tile;
}

void PackPopup::onBuyPressed(const Pack& pack) {
    InAppController::sharedInstence()->buyItem(shelf.productId(pack));
    Commons::playClickSound();
}

void PackPopup::inAppPurchased(const std::string& productId) {
    // The notice is sent for products of other shelves too, and those are ignored.
    if (!shelf.findPack(productId)) return;
    scheduleOnce("playPurchaseSound", kPurchaseEffectDelay, [this] { playPurchaseSound(); });
}

void PackPopup::playPurchaseSound() {
    if (shelf.sellsCurrency()) {
        showGrowingReward(*this, shelf.rewardPicture);
    } else {
        showItemPurchased(*this);
    }
}
