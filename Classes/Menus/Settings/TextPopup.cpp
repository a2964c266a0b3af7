/*
 * Builds a framed, scrollable panel and then lays out its labels: stack() works on the scroll view
 * that addFrame() creates, so it must run after it, once the labels have been added.
 */
#include "Menus/Settings/TextPopup.h"

#include "Widgets/PopupFrame.h"
#include "engine/ui/ScrollView.h"

using namespace engine;

void TextPopup::addFrame(std::string title) {
    PopupFrame* frame = PopupFrame::addTo(*this, {.title = std::move(title)}, [this] { onBackPressed(); });
    scrollView = ScrollView::create(frame->panelSize(), ScrollDirection::Vertical);
    frame->fillPanel(scrollView);
    scrollView->showScrollBar();
}

void TextPopup::stack(float columnHeight, float gap) {
    scrollView->setContentSize({scrollView->width(), columnHeight});
    float top = scrollView->content()->height();
    for (Node* label : scrollView->content()->children()) {
        // With the anchor at its top left corner, a label hangs down from `top`.
        label->setAnchor({0, 1});
        label->setPosition({0.01f * scrollView->width(), top});
        top -= label->height() + gap;
    }
}
