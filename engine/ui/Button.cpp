/*
 * Adds press feedback and a title to a picture widget. With a pressed file the sprite's texture is
 * swapped; without one, the sprite and the title shrink together. The title is a child label, kept
 * centred and limited to a share of the width.
 */
#include "engine/ui/Button.h"

namespace engine {
namespace {

constexpr float kHeldScale = 0.95f;
constexpr float kTitleShare = 0.88f;
constexpr int kTitleOutline = 2;
constexpr Color kTitleOutlineColor{30, 18, 10};

}  // namespace

// The base class is initialised before the members, so it reads `normal` before the move empties
// it.
Button::Button(std::string normal, std::string pressed)
    : ImageView(normal), normalFile(std::move(normal)), pressedFile(std::move(pressed)) {
    setTouchEnabled(true);
}

void Button::setNormalPicture(std::string file) {
    normalFile = std::move(file);
    showPicture(normalFile);
}

void Button::setTitle(std::string text, std::string font, float fontSize) {
    if (title) title->removeFromParent();
    title = add(Label::create(std::move(text), std::move(font), fontSize), centre());
    title->setOutline(kTitleOutlineColor, kTitleOutline);
    // A button 200 wide leaves 176 for the title.
    title->setMaxWidth(width() * kTitleShare);
}

void Button::setTitleText(std::string text) {
    if (title) title->setText(std::move(text));
}

std::string Button::titleText() const {
    return title ? title->text() : std::string();
}

void Button::onHighlightChanged(bool highlighted) {
    if (!pressedFile.empty()) {
        picture()->setTexture(highlighted ? pressedFile : normalFile);
        return;
    }
    const float scale = highlighted ? kHeldScale : 1;
    // Scales the children, not the button, whose own size and scale stay as they are.
    picture()->setScale(scale);
    if (title) title->setScale(scale);
}

void Button::onSizeChanged() {
    ImageView::onSizeChanged();
    if (!title) return;
    title->setPosition(centre());
    title->setMaxWidth(width() * kTitleShare);
}

}  // namespace engine
