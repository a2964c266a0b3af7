/*
 * Edits a line of text at a caret and shows the stretch of it that fits the box. Typing, keys and
 * touches change the text or caretIndex, and both ways end in showText(), which corrects the
 * caret, slides firstShown and redraws. Indices count decoded characters, so the UTF-8 text is
 * decoded and encoded again for each edit. The caret blinks only while the field has the keyboard.
 */
#include "engine/ui/TextField.h"

#include <algorithm>

#include "engine/core/Strings.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"

namespace engine {
namespace {

constexpr char32_t kMask = U'\u2022';
constexpr float kCaretWidth = 3;
constexpr float kBlinkSeconds = 0.5f;
constexpr std::string_view kBlink = "blink";

bool isControl(char32_t character) {
    return character < 0x20 || (character >= 0x7f && character < 0xa0);
}

/// The places between grapheme clusters, from 0 to the text's length: the caret never parts a letter from
/// its marks, nor an emoji sequence.
std::vector<std::size_t> boundariesOf(std::u32string_view text) {
    // An e with a combining accent, followed by x, gives {0, 2, 3}.
    std::vector<std::size_t> places{0};
    for (const std::u32string_view cluster : utf8::graphemes(text))
        places.push_back(places.back() + cluster.size());
    return places;
}

// Looks strictly below index, and 0 stays 0: in {0, 2, 3}, 3 leads to 2. Passing index + 1
// therefore gives the nearest place at or below index.
std::size_t boundaryBefore(const std::vector<std::size_t>& places, std::size_t index) {
    const auto after = std::ranges::lower_bound(places, index);
    return after == places.begin() ? 0 : *std::prev(after);
}

std::size_t boundaryAfter(const std::vector<std::size_t>& places, std::size_t index) {
    const auto after = std::ranges::upper_bound(places, index);
    return after == places.end() ? places.back() : *after;
}

}  // namespace

TextField::TextField(Size box, const std::string& font, float fontSize)
    : Text(box, font, fontSize, TextAlign::Left) {
    caret = add(make<DrawNode>(), pointAt(0, 0.5f));
    caret->setVisible(false);

    // A listener of its own, because the caret needs the place of the touch.
    TouchListener* listener = addTouchListener();
    listener->swallows = true;
    listener->onBegan = [this](const Touch& touch) {
        if (!hitTest(touch.location)) return false;
        // Needed even when the field already has the keyboard, where takeFocus() returns at once.
        placeCaretAt(touch.location);
        takeFocus();
        return true;
    };
}

void TextField::setMasked(bool value) {
    masked = value;
    showText();
}

void TextField::focus() {
    // showText() cuts npos down to the text's length.
    moveCaret(std::u32string::npos);
    takeFocus();
}

void TextField::takeFocus() {
    if (!isRunning() || hasFocus()) return;
    director().setKeyboardFocus(this);
    restartBlinking();
}

bool TextField::hasFocus() const {
    return director().keyboardFocus() == this;
}

void TextField::giveUpFocus() {
    if (hasFocus()) director().setKeyboardFocus(nullptr);
}

void TextField::onFocusLost() {
    // Otherwise the next blink would show the caret again.
    unschedule(kBlink);
    caret->setVisible(false);
}

void TextField::onText(std::string_view typed) {
    // The minimum keeps the unsigned difference from wrapping when setText() has put in a longer
    // text. With 250 characters there, a paste of 10 adds its first 4.
    const std::size_t room = kMaxCharacters - std::min(glyphs().size(), kMaxCharacters);
    std::u32string characters = utf8::decode(typed);
    std::erase_if(characters, isControl);
    replace(caretIndex, 0, std::u32string_view(characters).substr(0, room));
}

void TextField::onKey(Key key) {
    const std::vector<std::size_t> places = boundariesOf(utf8::decode(text()));
    // At the start previous equals caretIndex, and at the end next does, so Backspace and Delete
    // then remove nothing.
    const std::size_t previous = boundaryBefore(places, caretIndex);
    const std::size_t next = boundaryAfter(places, caretIndex);
    switch (key) {
        case Key::Backspace: replace(previous, caretIndex - previous, {}); break;
        case Key::Delete: replace(caretIndex, next - caretIndex, {}); break;
        case Key::Left: moveCaret(previous); break;
        case Key::Right: moveCaret(next); break;
        case Key::Home: moveCaret(0); break;
        case Key::End: moveCaret(std::u32string::npos); break;
        case Key::Tab:
            if (nextField) nextField->focus();
            break;
        case Key::Enter:
            if (submitHandler) submitHandler();
            break;
        case Key::Escape: giveUpFocus(); break;
    }
}

void TextField::replace(std::size_t first, std::size_t count, std::u32string_view inserted) {
    // Set before setText(), which lays the line out around the new caret.
    caretIndex = first + inserted.size();
    setText(utf8::encode(utf8::decode(text()).replace(first, count, inserted)));
}

void TextField::moveCaret(std::size_t index) {
    caretIndex = index;
    showText();
}

void TextField::placeCaretAt(Vec2 worldPoint) {
    const float x = toNodeSpace(worldPoint).x;
    const std::u32string shown = utf8::decode(label().text());
    const std::vector<std::size_t> places = boundariesOf(shown);
    std::size_t count = 0;
    // Steps on while the middle of the next cluster lies left of the touch. With letters 10 wide
    // and x = 17, the middles 5 and 15 are passed but 25 is not, so the caret lands after the
    // second letter.
    for (std::size_t next = boundaryAfter(places, 0);
         count < shown.size() && (widthOf(shown.substr(0, count)) + widthOf(shown.substr(0, next))) / 2 < x;
         next = boundaryAfter(places, next)) {
        count = next;
    }
    moveCaret(firstShown + count);
}

void TextField::showText() {
    const std::u32string all = glyphs();
    // Taken from the plain text even when masked; glyphs() has as many characters, so the places
    // fit both.
    const std::vector<std::size_t> places = boundariesOf(utf8::decode(text()));
    const auto widthBetween = [&](std::size_t first, std::size_t end) {
        return widthOf(std::u32string_view(all).substr(first, end - first));
    };
    caretIndex = boundaryBefore(places, std::min(caretIndex, all.size()) + 1);
    firstShown = boundaryBefore(places, std::min(firstShown, caretIndex) + 1);
    // Slides on until the caret fits: with ten letters 10 wide, a box of 60 and the caret at the
    // end, firstShown becomes 4.
    while (firstShown < caretIndex && widthBetween(firstShown, caretIndex) > width()) {
        firstShown = boundaryAfter(places, firstShown);
    }
    // Slides back while the whole rest still fits, so that deleting at the end leaves no gap: with
    // nine letters left, firstShown returns to 3.
    while (firstShown > 0 && widthBetween(boundaryBefore(places, firstShown), all.size()) <= width()) {
        firstShown = boundaryBefore(places, firstShown);
    }
    std::size_t end = caretIndex;
    // Stopping at the box's width keeps the label from being shrunk, so the caret's place,
    // measured at full size, holds.
    while (end < all.size() && widthBetween(firstShown, boundaryAfter(places, end)) <= width()) {
        end = boundaryAfter(places, end);
    }
    label().setText(utf8::encode(all.substr(firstShown, end - firstShown)));
    caret->setX(widthBetween(firstShown, caretIndex));
    if (hasFocus()) restartBlinking();
}

std::u32string TextField::glyphs() const {
    const std::u32string characters = utf8::decode(text());
    return masked ? std::u32string(characters.size(), kMask) : characters;
}

float TextField::widthOf(std::u32string_view characters) const {
    if (characters.empty()) return 0;
    return fonts()
        .measure(utf8::encode(characters), {.font = label().font(), .size = label().fontSize()})
        .width;
}

void TextField::restartBlinking() {
    const float length = label().fontSize() * 1.1f;
    caret->clear();
    caret->drawRect({-kCaretWidth / 2, -length / 2, kCaretWidth, length}, label().color());
    // Starting each time from visible keeps the caret in sight while the user types.
    caret->setVisible(true);
    schedule(kBlink, kBlinkSeconds, [this](float) { caret->setVisible(!caret->isVisible()); });
}

}  // namespace engine
