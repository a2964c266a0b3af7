#pragma once

#include <cstdint>

#include "engine/platform/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

/// White flakes that fall from just above the top of the screen. Removes itself after the last one.
class ParticleSnow : public Node {
public:
    /// Times are in seconds, lengths in design units; a variance counts to either side.
    struct Settings {
        int totalParticles = 700;
        Vec2 gravity{0, -1};
        float duration = 1;
        float life = 1;
        float lifeVariance = 0;
        float startSize = 10;
        float startSizeVariance = 0;
        float horizontalSpread = 0;
    };

    explicit ParticleSnow(const Settings& settings);

protected:
    void update(float seconds) override;
    void draw(Canvas& canvas, const Transform& toWorld, float opacity) override;

private:
    struct Flake {
        Vec2 position;
        Vec2 velocity;
        float size = 0;
        float life = 0;
        float age = 0;
    };

    float vary(float mean, float variance);

    Settings settings;
    std::vector<Flake> flakes;
    RefPtr<Texture> flakePicture;
    float elapsed = 0;
    int emitted = 0;
    // A source of its own, so that an effect never changes what a seed plays.
    std::uint32_t noise = 1;
};

}  // namespace engine
