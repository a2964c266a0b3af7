/*
 * Shows modal messages one at a time, with the children of the director's overlay serving as the
 * queue. A box joins the overlay as soon as it is asked for, but stays bare until present() builds
 * its panel and takes the touches and the keyboard. Closing a box removes it from the overlay and
 * presents the next one.
 */
#include "engine/ui/MessageBox.h"

#include "engine/core/Service.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/ui/Button.h"

namespace engine {
namespace {

constexpr Color kDimming = colors::kBlack.withAlpha(150);

Label* outlinedLabel(const std::string& text, float fontSize) {
    Label* label = Label::create(text, service<MessageBox::Style>().font, fontSize);
    label->setOutline(colors::kBlack, 3);
    return label;
}

/// The one that is showing, then those that wait.
std::vector<MessageBox*> openBoxes() {
    std::vector<MessageBox*> boxes;
    for (Node* child : director().overlay().children()) {
        if (auto* box = dynamic_cast<MessageBox*>(child)) boxes.push_back(box);
    }
    return boxes;
}

}  // namespace

void MessageBox::setStyle(Style style) {
    service<Style>() = std::move(style);
}

void MessageBox::show(std::string text, std::string title) {
    // Text and title must both match, so the same text under another title still queues.
    for (const MessageBox* box : openBoxes()) {
        if (box->text == text && box->title == title) return;
    }
    auto* box = make<MessageBox>(std::move(text), std::move(title));
    director().overlay().addChild(box);
    // True only when no other box was there; otherwise dismiss() presents this one when its turn
    // comes.
    if (box == current()) box->present();
}

MessageBox* MessageBox::current() {
    const std::vector<MessageBox*> boxes = openBoxes();
    return boxes.empty() ? nullptr : boxes.front();
}

MessageBox::MessageBox(std::string text, std::string title)
    : text(std::move(text)), title(std::move(title)) {}

void MessageBox::present() {
    const Style& style = service<Style>();
    swallowTouches();
    director().setKeyboardFocus(this);

    add(make<DrawNode>(), {})->drawRect(boundingBox(), kDimming);
    Sprite* panel = add(Sprite::create(style.panelPicture), centre());
    panel->add(outlinedLabel(title, 60), panel->pointAt(0.5f, 0.9f))->setMaxWidth(panel->width() * 0.46f);

    Label* body = panel->add(outlinedLabel(text, 50), panel->pointAt(0.5f, 0.58f));
    body->setAlignment(TextAlign::Centre);
    body->setDimensions({panel->width() * 0.85f, 0});

    Button* button = panel->add(Button::create(style.buttonPicture), panel->pointAt(0.5f, 0.25f));
    button->setTitle("OK", style.font, 40);
    button->onClick([this] { dismiss(); });
}

void MessageBox::dismiss() {
    // The box must leave before current() is asked, or it would find itself again. No member is
    // used after this line, since leaving the parent may end the box's life.
    removeFromParent();
    if (MessageBox* waiting = current()) waiting->present();
}

void MessageBox::onExit() {
    // Another target may have taken the keyboard since, and then keeps it.
    if (director().keyboardFocus() == this) director().setKeyboardFocus(nullptr);
}

void MessageBox::onKey(Key key) {
    if (key == Key::Enter || key == Key::Escape) dismiss();
}

}  // namespace engine
