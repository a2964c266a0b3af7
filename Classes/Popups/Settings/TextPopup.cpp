/*
 * Keeps a scrolling column of text that grows line by line. addFrame() has to run before the first
 * addLine(), which measures and fills the scroll view made there. textHeight holds the distance
 * from the column's top to the end of the last line.
 */
#include "Popups/Settings/TextPopup.h"

#include "Widgets/PopupFrame.h"
#include "engine/ui/ScrollView.h"

using namespace engine;

namespace {

constexpr float kMargin = 16;
/// Of the view's width.
constexpr float kIndent = 0.02f;

}  // namespace

void TextPopup::addFrame(std::string title) {
    PopupFrame* frame = PopupFrame::addTo(*this, {.title = std::move(title)}, [this] { onBackPressed(); });
    scrollView = ScrollView::create(frame->panelSize(), ScrollDirection::Vertical);
    frame->fillPanel(scrollView);
    scrollView->showScrollBar();
}

Node* TextPopup::addLine(Node* label, float gapAbove) {
    Node* column = scrollView->content();
    // The first line takes the margin instead of its gap: a label 50 high ends at 66, and the
    // column becomes 82.
    textHeight += column->children().empty() ? kMargin : gapAbove;
    label->setAnchor({0, 1});
    column->add(label, {kIndent * scrollView->width(), column->height() - textHeight});
    textHeight += label->height();

    // The column grows at the top, so what it holds has to move up with it.
    const float heightBefore = column->height();
    scrollView->setContentSize({scrollView->width(), textHeight + kMargin});
    for (Node* line : column->children()) {
        line->setY(line->y() + column->height() - heightBefore);
    }
    return label;
}
