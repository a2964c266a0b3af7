#pragma once

#include <functional>
#include <string>

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

/// A small panel with a title, a message and buttons, over a dimmed screen; all texts pass through the text
/// lookup. It is anchored at its centre and starts in the middle of the screen. Touches beside its buttons
/// reach what lies behind, unless its owner calls swallowTouches() on it.
class Dialog : public engine::Sprite {
public:
    enum class Slot { Left, Middle, Right };

    static Dialog* create(const std::string& title, const std::string& message) {
        return engine::make<Dialog>(title, message);
    }

    Dialog(const std::string& title, const std::string& messageText);

    /// A button in the bottom row. It plays the click sound and calls `onClick`; it does not close the
    /// dialog.
    engine::Button* addButton(Slot slot, std::string picture, const std::string& title,
                              std::function<void()> onClick, float fontSize = 40);
    /// The back button, in the top left corner.
    engine::Button* addCloseButton(std::function<void()> onClick);

    /// Puts off the dimming of the screen, for a dialog that comes in later.
    void dimScreenAfter(float seconds);

    engine::Label* titleLabel() const { return heading; }
    /// A message that is too long for the panel is made smaller.
    engine::Label* messageLabel() const { return message; }

private:
    engine::Node* shade = nullptr;
    engine::Label* heading = nullptr;
    engine::Label* message = nullptr;
};
