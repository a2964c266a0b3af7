#pragma once

#include <string_view>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

/// A level's number on a star of that level's colour, or on two crossed stars. Anchored at its centre.
class LevelStar : public engine::Node {
public:
    /// `picture` gives the star its size.
    static LevelStar* create(std::string_view picture, int level, float fontSize) {
        return engine::make<LevelStar>(picture, level, fontSize);
    }

    LevelStar(std::string_view picture, int level, float fontSize);

    void setLevel(int level);

private:
    engine::Sprite* starSprite = nullptr;
    engine::Sprite* secondStarSprite = nullptr;
    engine::Label* levelLabel = nullptr;
};
