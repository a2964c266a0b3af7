/*
 * Lines up the items of a scroll view from top to bottom or from left to right, and sizes the
 * content to hold them. The layout is recomputed each frame, so changed item sizes and scales are
 * picked up.
 */
#include "engine/ui/ListView.h"

namespace engine {

void ListView::addItem(Node* item) {
    content()->addChild(item);
    layOut();
}

void ListView::setItemMargin(float value) {
    margin = value;
    layOut();
}

void ListView::update(float seconds) {
    layOut();
    ScrollView::update(seconds);
}

void ListView::layOut() {
    const bool vertical = direction() == ScrollDirection::Vertical;
    const auto scaledSize = [](const Node& item) {
        return Size{item.width() * item.scaleX(), item.height() * item.scaleY()};
    };
    const auto slotLength = [&](const Node& item) {
        // The margin is split around the item: 40 long with margin 10 fills 50, with 5 free at
        // either end.
        return (vertical ? scaledSize(item).height : scaledSize(item).width) + margin;
    };

    float total = 0;
    for (const Node* item : content()->children()) {
        total += slotLength(*item);
    }
    // Comes before the positions, which count down from the content's height when vertical.
    setContentSize(vertical ? Size{width(), total} : Size{total, height()});

    float start = 0;
    for (Node* item : content()->children()) {
        const float middle = start + slotLength(*item) / 2;
        const Vec2 centre =
            vertical ? Vec2{width() / 2, content()->height() - middle} : Vec2{middle, height() / 2};
        start += slotLength(*item);
        // Moves from the slot's centre to the item's anchor: for 100 by 40 anchored at its corner
        // (0, 0), that is (-50, -20).
        item->setPosition(centre + scaledSize(*item).at(item->anchor().x - 0.5f, item->anchor().y - 0.5f));
    }
}

}  // namespace engine
