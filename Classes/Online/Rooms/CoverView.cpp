/*
 * Keeps a row of cards on a ScrollView's content layer and derives each card's size and depth from
 * its distance to the middle. A touch that ends as a drag leaves touchEnded set, and the scroll
 * callbacks start the snap once the glide is slow or has stopped. A touch without a drag snaps at
 * once and may report a card. The per-frame update repeats the scaling, so it also follows the
 * layer while the snap action moves it.
 */
#include "Online/Rooms/CoverView.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr int kFrontZ = 1000;
constexpr float kZLostPerUnit = 0.1f;
/// A glide that covers less than this in a frame gives way to the snap.
constexpr float kSnapBelowDistance = 10;
constexpr float kSnapSeconds = 0.2f;

}  // namespace

CoverView::CoverView(Size swSize, float disDistance, float disScale)
    : disDistance(disDistance), disScale(disScale) {
    setSize(swSize);
    scrollView = add(ScrollView::create(swSize, ScrollDirection::Horizontal), {});
    scrollView->setDelegate(this);
    scrollView->setWheelStep(disDistance);
    scrollLayer = scrollView->content();

    touchListener = addTouchListener();
    touchListener->onBegan = [this](const Touch& touch) { return onTouchBegan(touch); };
    touchListener->onEnded = [this](const Touch& touch) { onTouchEnded(touch, false); };
    touchListener->onCancelled = [this](const Touch& touch) { onTouchEnded(touch, true); };
    scheduleUpdate();
}

void CoverView::addCard(Node* card) {
    const float way = static_cast<float>(cards.size()) * disDistance;
    cards.push_back(scrollLayer->add(card, centre() + Vec2{way, 0}));
    // The strip is one view wide plus the way to the last card, just enough for that card to reach
    // the middle. With a spacing of 400 and a view of 800, three cards need 1600.
    scrollView->setContentSize({width() + way, height()});
    adjustCardScale();
}

bool CoverView::onTouchBegan(const Touch& touch) {
    // Only one finger is followed at a time.
    if (touching) return false;
    touching = true;
    // What lies behind the carousel stays usable, but not through a card.
    touchListener->swallows = cardAt(touch.location) != nullptr;
    touchEnded = false;
    return true;
}

void CoverView::onTouchEnded(const Touch& touch, bool cancelled) {
    touching = false;
    touchEnded = scrollView->wasDragged();
    if (touchEnded) return;

    // The touch may have stopped a snap half way.
    adjusetEndScrollView();
    const Node* card = cardAt(touch.location);
    if (card && !cancelled && chosenHandler) chosenHandler(*card);
}

void CoverView::scrollViewDidScroll(ScrollView*) {
    adjustCardScale();
    // Beyond its ends the view springs back by itself.
    const float offset = scrollView->contentOffset().x;
    // The offset is 0 at the first card and view width minus strip width at the last, so a strip
    // of 1600 in a view of 800 runs from 0 to -800.
    const bool withinStrip = offset < 0 && offset > width() - scrollLayer->width();
    if (touchEnded && withinStrip && std::abs(scrollView->scrollDistance().x) < kSnapBelowDistance) {
        adjusetEndScrollView();
    }
}

void CoverView::adjustCardScale() {
    for (Node* card : cards) {
        const float distance = std::abs(shiftToCentre(*card));
        // With a disScale of 0.25, a card half a spacing away gets 1 - 0.5 * 0.25 = 0.875. The
        // lower bound keeps far cards from a negative scale, which would mirror them.
        card->setScale(std::max(1 - distance / disDistance * disScale, 0.0f));
        card->setZOrder(static_cast<int>(kFrontZ - distance * kZLostPerUnit));
    }
}

void CoverView::adjusetEndScrollView() {
    // Cleared first, so that scrolling during the snap can't start another one.
    touchEnded = false;
    if (cards.empty()) return;
    scrollView->stopDeceleration();
    const Node* nearest =
        std::ranges::min(cards, {}, [this](const Node* card) { return std::abs(shiftToCentre(*card)); });
    // The snap is a relative move, so one still running would add its remaining way to the new
    // one.
    scrollLayer->stopAllActions();
    scrollLayer->runAction(act::moveBy(kSnapSeconds, {shiftToCentre(*nearest), 0}, ease::cubicOut));
}

const Node* CoverView::cardAt(Vec2 worldPoint) const {
    const auto card = std::ranges::find_if(cards, [&](const Node* one) { return one->hitTest(worldPoint); });
    return card == cards.end() ? nullptr : *card;
}

float CoverView::shiftToCentre(const Node& card) const {
    // Positive when the card lies left of the middle. With the middle at 400, a card at 800 and an
    // offset of -300, the result is -100.
    return centre().x - (card.x() + scrollView->contentOffset().x);
}
