#include "Menus/MainMenu/MenuLogo.h"

using namespace engine;

namespace {

constexpr float kEntranceSeconds = 2;
constexpr int kTwinkles = 10;

struct Sparkle {
    /// In fractions of the logo.
    Vec2 place;
    float pause;
};

constexpr Sparkle kSparkles[] = {
    {{0.1f, 0.9f}, 1.0f}, {{1.0f, 0.9f}, 0.5f}, {{0.5f, 0.5f}, 1.5f},
    {{0.1f, 0.2f}, 0.7f}, {{1.0f, 0.4f}, 1.3f},
};

}  // namespace

MenuLogo::MenuLogo() : Sprite("logo.png") {
    animateLogo();
}

void MenuLogo::animateLogo() {
    add(Sprite::create("logo_striker.png"), pointAt(0.668f, 0.3f))
        ->runAction(act::rotateBy(kEntranceSeconds, 720));
    add(Sprite::create("logo_crown.png"), pointAt(0.696f, 3))
        ->runAction(act::moveTo(kEntranceSeconds, pointAt(0.696f, 0.8229f)));

    for (const auto& [place, pause] : kSparkles) {
        Sprite* sparkle = add(Sprite::create("shnningstar.png"), pointAt(place.x, place.y));
        sparkle->setScale(0);
        sparkle->runAction(act::repeat(
            act::sequence(act::delay(pause), act::scaleTo(1, 1.0f), act::scaleTo(1, 0.0f)), kTwinkles));
    }
}
