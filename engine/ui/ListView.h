#pragma once

#include "engine/ui/ScrollView.h"

namespace engine {

/// A scroll view that lines its items up, from the top or from the left, centred across the direction of
/// scrolling. It goes by their scaled sizes, and follows when they are scaled later.
class ListView : public ScrollView {
public:
    static ListView* create(Size viewSize, ScrollDirection direction) {
        return make<ListView>(viewSize, direction);
    }

    using ScrollView::ScrollView;

    /// The item becomes a child of content().
    void addItem(Node* item);
    /// The gap between two items; half of it is left before the first and after the last.
    void setItemMargin(float value);

protected:
    void onEnter() override { layOut(); }
    void update(float seconds) override;

private:
    void layOut();

    float margin = 0;
};

}  // namespace engine
