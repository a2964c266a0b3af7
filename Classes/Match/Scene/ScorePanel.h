#pragma once

#include "engine/scene/Sprite.h"

/// The score of the series against this opponent, and the prize of the match.
class ScorePanel : public engine::Sprite {
public:
    ScorePanel();
};
