#pragma once

#include "engine/scene/Keyboard.h"
#include "engine/ui/Text.h"

namespace engine {

class DrawNode;

/// A Text that takes the keyboard when it is pressed. A long text slides so that the caret stays in the box.
/// Control characters, such as the line breaks of a pasted text, are dropped.
class TextField : public Text, public KeyboardTarget {
public:
    static constexpr std::size_t kMaxCharacters = 254;

    TextField(Size box, const std::string& font, float fontSize);

    /// Shows a dot for each character.
    void setMasked(bool value);
    /// Where Tab leads. It must live as long as this field.
    void setNextField(TextField* field) { nextField = field; }
    /// Hears the Enter key.
    void onSubmit(std::function<void()> handler) { submitHandler = std::move(handler); }

    /// Takes the keyboard, with the caret at the end. Only a field on the stage can.
    void focus();
    bool hasFocus() const;

    void onText(std::string_view typed) override;
    void onKey(Key key) override;
    void onFocusLost() override;

protected:
    void onExit() override { giveUpFocus(); }
    void showText() override;

private:
    void takeFocus();
    void giveUpFocus();
    void placeCaretAt(Vec2 worldPoint);
    void moveCaret(std::size_t index);
    /// Puts `inserted` in the place of `count` characters, and the caret behind it.
    void replace(std::size_t first, std::size_t count, std::u32string_view inserted);
    /// The text as it is drawn.
    std::u32string glyphs() const;
    float widthOf(std::u32string_view characters) const;
    void restartBlinking();

    DrawNode* caret = nullptr;
    TextField* nextField = nullptr;
    std::function<void()> submitHandler;
    /// Both count characters, not bytes.
    std::size_t caretIndex = 0;
    std::size_t firstShown = 0;
    bool masked = false;
};

}  // namespace engine
