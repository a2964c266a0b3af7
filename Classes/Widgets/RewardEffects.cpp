/*
 * Plays short effects by adding a node to the given layer at a high z and running a sequence on it
 * that ends with its removal, so callers have nothing to keep or clean up. showItemPurchased() is
 * showBanner() with a sound.
 */
#include "Widgets/RewardEffects.h"

#include "App/Commons.h"
#include "App/Resources.h"
#include "Widgets/Labels.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
constexpr int kEffectZ = 1000;
constexpr const char* kBannerName = "banner";
}  // namespace

void showGrowingReward(Node& layer, std::string_view picture) {
    Sprite* reward = layer.add(Sprite::create(picture), visibleSize().centre(), kEffectZ);
    reward->setScale(0.5f);
    reward->runAction(act::sequence(act::scaleTo(1, 2), act::delay(1), act::fadeOut(1), act::removeSelf()));
    Commons::playSound(sounds::kPurchase);
}

void showItemPurchased(Node& layer) {
    showBanner(layer, "Item purchased", 4);
    Commons::playSound(sounds::kPurchase);
}

void showBanner(Node& layer, std::string text, int outline) {
    // A banner that is still playing is found by its name and taken away first; otherwise the two
    // texts would overlap in the middle of the screen.
    if (Node* previous = layer.childByName(kBannerName)) previous->removeFromParent();

    Label* banner = layer.add(makeLabel(std::move(text), 100, outline), visibleSize().centre(), kEffectZ);
    banner->setName(kBannerName);
    banner->setColor(kGold);
    banner->setPlate(kTextPlate);
    banner->setMaxWidth(0.5f * visibleSize().width);
    // Starts from nothing, so that the first action makes the banner grow into view.
    banner->setScale(0);
    banner->runAction(act::sequence(act::scaleTo(1, 1, ease::bounceOut), act::delay(2), act::fadeOut(1),
                                    act::removeSelf()));
}
