/*
 * Covers the running scene with a stretched backdrop and a looping spinner, and takes touches and
 * wheel input while they show. startActivity() adds both sprites and registers the listener, and
 * stopActivity() undoes all three. Whether the indicator shows is not stored: isShown() works it
 * out from the backdrop's parent, so a change of scene ends it without a call to stopActivity().
 */
#include "App/ActivityIndicatorLayer.h"

#include "engine/core/Service.h"
#include "engine/core/Strings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kZOrder = 999;
constexpr int kTouchPriority = -9999;
constexpr int kBackdropOpacity = 150;
constexpr int kSpinnerFrames = 13;
constexpr float kFrameSeconds = 0.1f;

Sprite* makeBackdrop() {
    Sprite* backdrop = Sprite::create("Activity/blackscreen.png");
    backdrop->setName("activityBG");
    backdrop->setOpacity(kBackdropOpacity);
    // Each axis has its own scale, so the picture fills the visible area whatever its proportions.
    backdrop->setScaleX(visibleSize().width / backdrop->width());
    backdrop->setScaleY(visibleSize().height / backdrop->height());
    return backdrop;
}

Sprite* makeSpinner() {
    std::vector<std::string> frames;
    for (int frame = 1; frame <= kSpinnerFrames; ++frame) {
        frames.push_back(format("Activity/%d.png", frame));
    }
    Sprite* spinner = Sprite::create(frames.front());
    spinner->setName("activitySP");
    auto spinAnimation = act::animate(std::move(frames), kFrameSeconds);
    spinner->runAction(act::repeatForever(std::move(spinAnimation)));
    return spinner;
}

}  // namespace

ActivityIndicatorLayer* ActivityIndicatorLayer::getInstance() {
    return &service<ActivityIndicatorLayer>();
}

void ActivityIndicatorLayer::startActivity() {
    Scene* scene = director().runningScene();
    if (!scene || isShown()) return;
    stopActivity();  // Clears away what an earlier scene left.

    backgroundSprite = scene->add(makeBackdrop(), visibleSize().centre(), kZOrder);
    spinnerSprite = scene->add(makeSpinner(), visibleSize().centre(), kZOrder);

    // The listener outlives the scene, so it must let touches through once there is nothing to see.
    touchListener = director().touches().addListener(kTouchPriority);
    touchListener->swallows = true;
    touchListener->onBegan = [this](const Touch&) { return isShown(); };
    touchListener->onWheel = [this](Vec2, float) { return isShown(); };
}

void ActivityIndicatorLayer::stopActivity() {
    // The listener stands for all three members, which are set together and cleared together.
    // Without it there is nothing to remove, so a second stop does nothing.
    if (!touchListener) return;
    // The member is null before the object is removed, while the value that std::exchange returns
    // keeps the object alive for the call.
    std::exchange(touchListener, nullptr)->remove();
    std::exchange(backgroundSprite, nullptr)->removeFromParent();
    std::exchange(spinnerSprite, nullptr)->removeFromParent();
}

bool ActivityIndicatorLayer::isShown() const {
    // The parent is tested for null first, or a detached backdrop would count as shown when no
    // scene is running.
    return backgroundSprite && backgroundSprite->parent() &&
           backgroundSprite->parent() == director().runningScene();
}
