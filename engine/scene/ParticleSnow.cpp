/*
 * Simulates and draws one burst of short-lived flakes. Each update() ages and moves the living
 * flakes, drops the expired ones, then emits as many new ones as the elapsed share of the duration
 * calls for; draw() turns the survivors into quads that fade with age. One generated texture
 * serves all flakes, and their spread comes from the node's own generator, so equal settings and
 * equal frame times replay the same fall.
 */
#include "engine/scene/ParticleSnow.h"

#include <algorithm>

#include "engine/platform/Image.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

constexpr float kHeightAboveScreen = 10;
constexpr float kStartSpeed = 20;

Image softDot() {
    constexpr int kSide = 16;
    constexpr float kRadius = kSide / 2.0f;
    Image image(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const Vec2 offset{static_cast<float>(x) + 0.5f - kRadius, static_cast<float>(y) + 0.5f - kRadius};
            // Full white out to 3/8 of the radius, then a linear fall to nothing at the rim: half
            // way out, 1.6 * 0.5 gives 0.8, or 204 of 255.
            const float coverage = std::clamp(1.6f * (1 - offset.length() / kRadius), 0.0f, 1.0f);
            image.addWhite(x, y, static_cast<std::uint8_t>(coverage * 255));
        }
    }
    return image;
}

}  // namespace

ParticleSnow::ParticleSnow(const Settings& settings)
    : settings(settings), flakePicture(make<Texture>(softDot())) {
    setPosition(visibleSize().at(0.5f, 1) + Vec2{0, kHeightAboveScreen});
    scheduleUpdate();
}

void ParticleSnow::update(float seconds) {
    markDirty();
    for (Flake& flake : flakes) {
        flake.age += seconds;
        flake.velocity += settings.gravity * seconds;
        flake.position += flake.velocity * seconds;
    }
    std::erase_if(flakes, [](const Flake& flake) { return flake.age >= flake.life; });

    elapsed += seconds;
    const float share = std::min(1.0f, elapsed / settings.duration);
    // The target is a running total, not a rate, so a long frame catches up and the cap on the
    // share keeps the sum at totalParticles. With 700 over one second, 175 are due after 0.25 s.
    for (; emitted < static_cast<int>(share * static_cast<float>(settings.totalParticles)); ++emitted) {
        flakes.push_back({.position = {vary(0, settings.horizontalSpread), 0},
                          .velocity = {vary(0, kStartSpeed), vary(-kStartSpeed, kStartSpeed)},
                          .size = vary(settings.startSize, settings.startSizeVariance),
                          .life = vary(settings.life, settings.lifeVariance)});
    }
    // Once the duration has passed, min() returns exactly 1, so the comparison is reliable.
    if (share == 1 && flakes.empty()) removeFromParent();
}

void ParticleSnow::draw(Canvas& canvas, const Transform& toWorld, float opacity) {
    for (const Flake& flake : flakes) {
        const Rect rect{flake.position.x - flake.size / 2, flake.position.y - flake.size / 2, flake.size,
                        flake.size};
        canvas.drawQuad(flakePicture, toWorld, rect, colors::kWhite,
                        opacity * std::max(0.0f, 1 - flake.age / flake.life));
    }
}

float ParticleSnow::vary(float mean, float variance) {
    // Unsigned arithmetic wraps, which the generator relies on. The upper 24 bits, divided by 2^23
    // and less 1, give a factor from -1 up to just under 1.
    noise = noise * 1664525 + 1013904223;
    return mean + variance * (static_cast<float>(noise >> 8) / (1 << 23) - 1);
}

}  // namespace engine
