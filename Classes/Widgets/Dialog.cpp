/*
 * Builds a dialog as a panel in the middle of the screen, with a shade, a heading, a message and
 * buttons. The parts are children placed in fractions of the panel, so they move and scale with
 * it. The constructor starts the shade's fade at once; a later dimScreenAfter() starts it over
 * with a delay.
 */
#include "Widgets/Dialog.h"

#include "App/LanguageManager.h"
#include "Widgets/Buttons.h"
#include "Widgets/Labels.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"

using namespace engine;

namespace {

constexpr Color kShade = colors::kBlack.withAlpha(130);
constexpr float kShadeSeconds = 0.25f;
/// In screens, to each side: the panel may be scaled down, and may come in from outside.
constexpr float kShadeReach = 4;

float columnOf(Dialog::Slot slot) {
    switch (slot) {
        case Dialog::Slot::Left: return 0.25f;
        case Dialog::Slot::Right: return 0.75f;
        case Dialog::Slot::Middle: break;
    }
    return 0.5f;
}

}  // namespace

Dialog::Dialog(const std::string& title, const std::string& messageText) : Sprite("resetPass_popup.png") {
    setPosition(visibleSize().centre());
    // At z -1, the veil stays beneath the heading, the message and the buttons.
    auto* veil = add(make<DrawNode>(), centre(), -1);
    const Vec2 reach = visibleSize().at(kShadeReach, kShadeReach);
    // Runs from -4 to +4 screens on both axes, so a panel scaled to half its size still shades two
    // screens to each side.
    veil->drawRect({-reach.x, -reach.y, 2 * reach.x, 2 * reach.y}, kShade);
    shade = veil;
    dimScreenAfter(0);

    heading = add(makeLabel(LanguageManager::getString(title), 70), pointAt(0.5f, 0.9f));
    message = add(makeLabel(LanguageManager::getString(messageText), 50), pointAt(0.5f, 0.6f));
    message->setMaxWidth(0.88f * width());
}

void Dialog::dimScreenAfter(float seconds) {
    // Ends a fade that is still running, which would otherwise go on changing the opacity during
    // the new delay.
    shade->stopAllActions();
    shade->setOpacity(0);
    shade->runAction(act::sequence(act::delay(seconds), act::fadeIn(kShadeSeconds)));
}

Button* Dialog::addButton(Slot slot, std::string picture, const std::string& title,
                          std::function<void()> onClick, float fontSize) {
    return add(makeTitledButton(std::move(picture), title, fontSize, std::move(onClick)),
               pointAt(columnOf(slot), 0.25f));
}

// In the frame's top left corner, below its edge and clear of the title's ribbon.
Button* Dialog::addCloseButton(std::function<void()> onClick) {
    return add(makeBackButton(std::move(onClick)), pointAt(0.095f, 0.8f));
}
