#pragma once

#include <array>
#include <string>

#include "engine/scene/Layer.h"

struct BoardGeometry;

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// The tutorial's text and arrows, laid over the board.
class TutorialHints : public engine::Layer {
public:
    enum class Approach { FromAbove, FromTheRight };

    /// `board` is the board's box, in the layer's space.
    TutorialHints(const engine::Rect& board, const BoardGeometry& geometry);

    void showHint(std::string text);
    void hideHint();
    void showColourNotice();

    /// These take boxes and points in the layer's space.
    void pointAlongBaseline(engine::Vec2 striker);
    void pointDownPowerBar(const engine::Rect& bar);
    void pointAtButton(engine::Vec2 button, Approach approach = Approach::FromAbove);
    void hidePlacementArrows();
    void hidePointer();

private:
    engine::Label* addText(std::string text);
    engine::Sprite* addArrow();
    void hideNotAssignLabel();

    /// Where the texts stand: below the player's baseline, between the lower pockets.
    engine::Rect textBox;
    engine::Label* hintLabel;
    engine::Label* colourNotice = nullptr;
    std::array<engine::Sprite*, 2> placementArrows;
    engine::Sprite* pointerArrow;
};
