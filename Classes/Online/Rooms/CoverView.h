#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

/// A row of cards that scrolls sideways and comes to rest with one of them in the middle. The nearer a card
/// is to the middle, the larger it is and the further in front.
class CoverView : public engine::Node, private engine::ScrollViewDelegate {
public:
    /// The cards' centres lie `disDistance` apart, and a card loses `disScale` of its size over that way.
    CoverView(engine::Size swSize, float disDistance, float disScale);

    void addCard(engine::Node* card);
    /// Hears a tap on any card, not only on the one in the middle.
    void onCardChosen(std::function<void(const engine::Node&)> handler) {
        chosenHandler = std::move(handler);
    }

private:
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch, bool cancelled);
    void scrollViewDidScroll(engine::ScrollView*) override;
    void scrollViewDidStop(engine::ScrollView*) override { adjusetEndScrollView(); }
    void update(float) override { adjustCardScale(); }

    void adjustCardScale();
    /// Snaps the nearest card to the middle.
    void adjusetEndScrollView();
    const engine::Node* cardAt(engine::Vec2 worldPoint) const;
    /// The way from the card to the middle of the view.
    float shiftToCentre(const engine::Node& card) const;

    float disDistance;
    float disScale;
    engine::ScrollView* scrollView = nullptr;
    engine::Node* scrollLayer = nullptr;
    engine::TouchListener* touchListener = nullptr;
    std::vector<engine::Node*> cards;
    std::function<void(const engine::Node&)> chosenHandler;
    bool touching = false;
    /// The finger has lifted from a drag, and no snap has started since.
    bool touchEnded = false;
};
