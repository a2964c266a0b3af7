/*
 * Takes a pop-up from its delayed appearance to its answer and keeps unanswered ones alive between
 * scenes. Commons has one slot for each kind, chosen by the style, and a single waiting list that
 * the kinds share. hold() moves the slot's older pop-up to that list, and letGo() brings the
 * newest of the same kind back.
 */
#include "Menus/Push/PushPopup.h"

#include <algorithm>

#include "App/Commons.h"
#include "App/LanguageManager.h"
#include "App/Resources.h"
#include "Popups/Profile/PlayerName.h"
#include "Widgets/Labels.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

constexpr int kPopupTag = 64;
constexpr std::size_t kMaxMessageLetters = 80;
constexpr float kMessageWidth = 0.92f;
constexpr float kButtonScale = 0.85f;

/// Unlike other buttons, these make no sound.
Button* addAnswer(Node& strip, const char* picture, const char* title, float x) {
    Button* button = Button::create(picture);
    button->setTitle(LanguageManager::getString(title), kGameFont, 40);
    button->setScale(kButtonScale);
    return strip.add(button, strip.pointAt(x, 0.36f));
}

}  // namespace

PushPopup::PushPopup(const Style& style, const std::string& message) : style(style) {
    setTag(kPopupTag);
    callLoadUIAfterDelay(singleLine(message, kMaxMessageLetters));
}

void PushPopup::callLoadUIAfterDelay(std::string message) {
    // The lambda owns the text, as the parameter is gone when the delay ends.
    scheduleOnce("loadUI", style.delay, [this, message = std::move(message)] { loadUI(message); });
}

RefPtr<Node>& PushPopup::heldPopup() const {
    return Commons::getInstance()->*style.holder;
}

void PushPopup::hold() {
    RefPtr<Node>& held = heldPopup();
    // Without the second test, holding the same pop-up twice would make it wait behind itself.
    if (held && held != this) Commons::getInstance()->waitingPopups.push_back(held);
    held = this;
}

bool PushPopup::isWaiting() const {
    return std::ranges::count(Commons::getInstance()->waitingPopups, this) > 0;
}

void PushPopup::letGo() {
    std::vector<RefPtr<Node>>& waiting = Commons::getInstance()->waitingPopups;
    std::erase(waiting, this);
    if (heldPopup() != this) return;
    const auto sameKind = [this](const RefPtr<Node>& popup) {
        const auto* other = dynamic_cast<const PushPopup*>(popup.get());
        return other && other->style.holder == style.holder;
    };
    // New entries go to the back, so the search starts there. If a challenge is let go while [c1,
    // f1, c2] wait, with f1 a friend request, c2 takes the slot and [c1, f1] remain.
    const auto next = std::ranges::find_if(waiting.rbegin(), waiting.rend(), sameKind);
    heldPopup() = next == waiting.rend() ? nullptr : *next;
    // The base of a reverse iterator lies one element further on, hence the extra step. The slot
    // already has its own reference, so erasing does not destroy the pop-up.
    if (next != waiting.rend()) waiting.erase(std::next(next).base());
}

void PushPopup::onExit() {
    // Going down with the scene would end the buttons' listeners, and a delay that is still running.
    if (heldPopup() == this || isWaiting()) detach();
}

void PushPopup::loadUI(const std::string& message) {
    Sprite* strip = Sprite::create("strip_large.png");
    add(strip, {width() / 2, height() - strip->height() / 2});

    Label* label = makeLabel(LanguageManager::getString(message), 36);
    label->setMaxWidth(kMessageWidth * strip->width());
    strip->add(label, {strip->width() / 2, 0.8f * strip->height()}, 1);

    addAnswer(*strip, style.acceptPicture, style.acceptTitle, 0.3f)->onClick([this] {
        onButtonPressed(true);
    });
    addAnswer(*strip, style.rejectPicture, "Reject", 0.7f)->onClick([this] { onButtonPressed(false); });
}

void PushPopup::onButtonPressed(bool accepted) {
    // Keeps the pop-up alive to the end of this method, since letGo() may drop the last reference
    // Commons has.
    const RefPtr<Node> self(this);
    if (accepted) accept();
    // Must precede the removal, so that onExit() no longer finds the pop-up held.
    letGo();
    removeFromParent();
}
