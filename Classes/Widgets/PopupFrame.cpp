/*
 * Assembles the frame in its constructor and lets a screen put content on it through placeNode()
 * or fillPanel(). The backdrop and the popup have negative z values, so content at the default z
 * of 0 lies in front of both.
 */
#include "Widgets/PopupFrame.h"

#include <algorithm>

#include "App/Commons.h"
#include "App/LanguageManager.h"
#include "Widgets/Buttons.h"
#include "Widgets/Labels.h"

using namespace engine;

namespace {
constexpr int kBackdropZ = -2;
constexpr int kPopupZ = -1;
}  // namespace

PopupFrame* PopupFrame::addTo(Node& screen, const Style& style, std::function<void()> onBack) {
    return screen.add(make<PopupFrame>(style, std::move(onBack)), {});
}

PopupFrame::PopupFrame(const Style& style, std::function<void()> onBack) {
    swallowTouches();
    if (style.backdrop) Commons::makeExactFit(add(Sprite::create("mainmenu_bg.png"), centre(), kBackdropZ));
    addPopup(style);
    place(makeBackButton(std::move(onBack)), 0.05f, 0.92f);
}

void PopupFrame::addPopup(const Style& style) {
    Sprite* popup = add(Sprite::create("large_popup.png"), centre(), kPopupZ);
    popup->add(Sprite::create(style.panel), popup->pointAt(0.5f, style.panelY));
    Commons::makeExactFit(popup);

    // Not a child of the popup, whose stretch would distort the letters.
    Label* title = makeLabel(LanguageManager::getString(style.title), style.titleSize, style.titleOutline);
    // The smaller of the two stretch factors keeps the letters in proportion: a popup scaled by
    // 1.5 across and 1.2 upwards gives the title 1.2.
    title->setScale(std::min(popup->scaleX(), popup->scaleY()));
    add(title, pointAt(0.5f, 0.93f));
}

void PopupFrame::fillPanel(Node* view) {
    // With the anchor in the middle, the position below is that of the view's centre.
    view->setAnchor({0.5f, 0.5f});
    add(view, pointAt(0.5f, 0.45f));
}

void PopupFrame::placeNode(Node* node, Vec2 position, int z) {
    Commons::makeFullWidthSingle(add(node, position, z));
}
