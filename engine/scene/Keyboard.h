#pragma once

#include <string_view>

namespace engine {

enum class Key { Backspace, Delete, Left, Right, Home, End, Tab, Enter, Escape };

/// Whatever is being typed into; see Director::setKeyboardFocus().
class KeyboardTarget {
public:
    virtual ~KeyboardTarget() = default;

    /// Typed or pasted UTF-8. Pasted text may be of any length and hold control characters.
    virtual void onText(std::string_view text) = 0;
    virtual void onKey(Key key) = 0;
    virtual void onFocusLost() = 0;
};

}  // namespace engine
