/*
 * Draws a text and its placeholder as two labels in the same place, of which the placeholder shows
 * only while the text is empty.
 */
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr int kPlaceholderOpacity = 120;

}  // namespace

Text::Text(Size box, const std::string& font, float fontSize, TextAlign align) {
    setSize(box);
    // Both the labels' anchor and their place in the box: (0, 20) or (100, 20) in one of 200 x 40.
    const Vec2 anchor{align == TextAlign::Left ? 0 : 0.5f, 0.5f};
    for (Label** line : {&placeholder, &textLabel}) {
        *line = add(Label::create("", font, fontSize), box.at(anchor.x, anchor.y));
        (*line)->setAnchor(anchor);
        (*line)->setMaxWidth(box.width);
    }
    placeholder->setOpacity(kPlaceholderOpacity);
}

void Text::setText(std::string value) {
    content = std::move(value);
    placeholder->setVisible(content.empty());
    showText();
}

void Text::setTextColor(Color value) {
    textLabel->setColor(value);
    placeholder->setColor(value);
}

}  // namespace engine
