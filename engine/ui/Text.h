#pragma once

#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

namespace engine {

/// One line of text in a box of a fixed size, which can be pressed even while the text is empty. A text too
/// long for the box is made smaller.
class Text : public Widget {
public:
    Text(Size box, const std::string& font, float fontSize, TextAlign align);

    const std::string& text() const { return content; }
    void setText(std::string value);
    /// Shown faintly while the text is empty.
    void setPlaceholder(std::string value) { placeholder->setText(std::move(value)); }

    void setTextColor(Color value);
    void setOutline(Color value, int thickness) { textLabel->setOutline(value, thickness); }

protected:
    Label& label() const { return *textLabel; }
    /// Puts text() into label().
    virtual void showText() { textLabel->setText(content); }

private:
    std::string content;
    Label* textLabel = nullptr;
    Label* placeholder = nullptr;
};

}  // namespace engine
