#pragma once

#include <array>

#include "engine/scene/Sprite.h"

namespace engine {
class Label;
}

/// The score of the series against this opponent, and the prize of the match.
class ScorePanel : public engine::Sprite {
public:
    ScorePanel();

    /// Centres the panel in `room`, shrunk to its width down to a limit, while its letters stay large enough
    /// to read.
    void fitInto(const engine::Rect& room);

private:
    std::array<engine::Label*, 3> labels{};
};
