/*
 * Draws the hint text, a short-lived colour notice and three looping arrows over the board. The
 * arrows are made hidden; the pointing methods place them and hand them to runForever, which shows
 * them. One arrow serves both the power bar and the buttons, so a new target replaces the old one.
 */
#include "Match/Tutorial/TutorialHints.h"

#include "Widgets/Labels.h"
#include "carrom/table/BoardGeometry.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kColourNoticeSeconds = 3;

void runForever(Node& node, ActionPtr there, ActionPtr back) {
    // Hiding an arrow doesn't stop its loop, so the old one must end here, or two movements would
    // pull at the same arrow.
    node.stopAllActions();
    node.setVisible(true);
    node.runAction(act::repeatForever(act::sequence(std::move(there), std::move(back))));
}

/// Moves a box from the board's own space into that of the board's parent, whose box `board` is.
Rect fromBoard(const Rect& box, const Rect& board, Size boardSize) {
    // With a board 1000 wide drawn 500 wide at x 100, the scale is 0.5 and a box at x 200 lands at
    // 100 + 0.5 * 200 = 200.
    const float scale = board.width / boardSize.width;
    return {board.minX() + scale * box.minX(), board.minY() + scale * box.minY(), scale * box.width,
            scale * box.height};
}

}  // namespace

// textBox must stay declared ahead of hintLabel, since addText reads it while hintLabel is being
// initialised.
TutorialHints::TutorialHints(const Rect& board, const BoardGeometry& geometry)
    : textBox(fromBoard(geometry.textBehindNearBaseline(), board, geometry.board)),
      hintLabel(addText({})),
      placementArrows{addArrow(), addArrow()},
      pointerArrow(addArrow()) {
    pointerArrow->setRotation(90);
}

Label* TutorialHints::addText(std::string text) {
    Label* label = add(makeLabel(std::move(text), 40), textBox.centre());
    label->setDimensions({textBox.width, 0});
    label->setAlignment(TextAlign::Centre);
    label->setPlate(kTextPlate);
    return label;
}

Sprite* TutorialHints::addArrow() {
    Sprite* arrow = add(Sprite::create("arrow_tut.png"), {});
    arrow->setVisible(false);
    return arrow;
}

void TutorialHints::showHint(std::string text) {
    hintLabel->setText(std::move(text));
    hintLabel->setVisible(true);
}

void TutorialHints::hideHint() {
    hintLabel->setVisible(false);
}

void TutorialHints::showColourNotice() {
    colourNotice = addText("Colours are unassigned until the first disc is potted");
    colourNotice->setOutline(colors::kRed, 3);
    colourNotice->runAction(act::after(kColourNoticeSeconds, [this] { hideNotAssignLabel(); }));
}

void TutorialHints::hideNotAssignLabel() {
    colourNotice->setVisible(false);
}

void TutorialHints::pointAlongBaseline(Vec2 striker) {
    for (Sprite* arrow : placementArrows) {
        const bool left = arrow == placementArrows[1];
        arrow->setFlippedX(left);
        // Anchored at the end near the striker, so the stretch to 1.2 grows outward: an arrow 100
        // wide begins 30 from the striker, and its far end swings between 130 and 150.
        arrow->setAnchor(left ? kAnchorRight : kAnchorLeft);
        arrow->setPosition(striker + Vec2{(left ? -0.3f : 0.3f) * arrow->width(), 0});
        runForever(*arrow, act::scaleTo(0.5f, Vec2{1.2f, 1}), act::scaleTo(0.5f, 1));
    }
}

void TutorialHints::pointDownPowerBar(const Rect& bar) {
    // Expects the rotation of 90 from the constructor, as this method sets none.
    pointerArrow->setAnchor(kAnchorLeft);
    pointerArrow->setPosition({bar.minX() - pointerArrow->boundingBox().width / 2, bar.maxY()});
    // A bar 200 high gives a path of 120 down and the same back, so the relative moves don't
    // drift.
    const Vec2 way{0, -0.6f * bar.height};
    runForever(*pointerArrow, act::moveBy(1, way), act::moveBy(1, -way));
}

void TutorialHints::pointAtButton(Vec2 button, Approach approach) {
    const bool fromAbove = approach == Approach::FromAbove;
    const Vec2 away = fromAbove ? Vec2{0, 1} : Vec2{1, 0};
    pointerArrow->setRotation(fromAbove ? 90 : 0);
    pointerArrow->setFlippedX(!fromAbove);
    pointerArrow->setAnchor({0.5f, 0.5f});
    // An arrow 100 wide and 50 high rests 85 from the button and swings between 92 and 78.
    const Vec2 home = button + away * (1.7f * pointerArrow->height());
    const Vec2 bob = away * (0.07f * pointerArrow->width());
    pointerArrow->setPosition(home);
    runForever(*pointerArrow, act::moveTo(0.5f, home + bob), act::moveTo(0.5f, home - bob));
}

void TutorialHints::hidePlacementArrows() {
    for (Sprite* arrow : placementArrows) {
        arrow->setVisible(false);
    }
}

void TutorialHints::hidePointer() {
    pointerArrow->setVisible(false);
}
