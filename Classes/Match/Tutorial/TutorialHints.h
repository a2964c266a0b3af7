#pragma once

#include <array>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// The tutorial's text and arrows, laid over the board.
class TutorialHints : public engine::Layer {
public:
    enum class Approach { FromAbove, FromTheRight };

    explicit TutorialHints(engine::Size board);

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

    engine::Size board;
    engine::Label* hintLabel;
    engine::Label* colourNotice = nullptr;
    std::array<engine::Sprite*, 2> placementArrows;
    engine::Sprite* pointerArrow;
};
