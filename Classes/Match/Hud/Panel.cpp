/*
 * Builds one side's rack and keeps its icons matched to the pieces credited to that side. The
 * constructor fixes the inner edge and the slots; stand() places the rack from that edge, and
 * show() compares the credited pieces with the icons already there. An icon's index in the list is
 * also its slot, so removing one means moving those after it.
 */
#include "Match/Hud/Panel.h"

#include <algorithm>

#include "Match/Board/Disk.h"
#include "Match/Hud/TimerSprite.h"

using namespace engine;

namespace {

constexpr int kOverlayZ = 2;
constexpr int kIconZ = 3;
constexpr float kDropSeconds = 1;
constexpr float kCloseUpSeconds = 0.3f;
// What the overlay's height is divided by, from the bottom slot up.
constexpr std::array kSlotDivisors{10.5f, 5.4f, 3.6f, 2.73f, 2.18f, 1.82f, 1.56f, 1.365f, 1.215f, 1.095f};

}  // namespace

Panel::Panel(Seat seat, const BoardGeometry& geometry)
    : Sprite(seat == Seat::Lower ? "left_disc_panel.png" : "right_disc_panel.png"),
      left(seat == Seat::Lower) {
    // Both racks meet the frame: one pixel further in, the left one would slip under it.
    const float gap = geometry.board.width / 22;
    innerEdge = left ? width() / 2 - gap : geometry.board.width + gap - width() / 2;
    stand(1, geometry.board.height / 2);

    const float outerEdge = width() / 1.03f;
    turnTimer = add(make<TimerSprite>(), {});
    turnTimer->loadTimerAtPos({left ? width() - outerEdge : outerEdge, height() - width() / 3.8f}, left);

    const Sprite* overlayPanel = add(Sprite::create(left ? "left_disc_panelO.png" : "right_disc_panelO.png"),
                                     {width() / (left ? 1.89f : 2.16f), height() / 2}, kOverlayZ);
    std::ranges::transform(kSlotDivisors, slots.begin(), [&](float divisor) {
        return Vec2{overlayPanel->width() / (left ? 1.6f : 2.275f),
                    overlayPanel->height() / divisor + geometry.disk.width / 5};
    });
}

void Panel::stand(float scale, float y) {
    setScale(scale);
    // The inner edge stays put as the scale changes: on the left, with the edge at 100 and a width
    // of 60, the centre is at 70 for scale 1 and at 85 for scale 0.5.
    const float half = scale * width() / 2;
    setPosition({left ? innerEdge - half : innerEdge + half, y});
}

void Panel::show(std::span<const Piece> credited) {
    const auto removed = std::erase_if(icons, [&](const Icon& icon) {
        const bool gone = std::ranges::count(credited, icon.piece) == 0;
        if (gone) icon.sprite->removeFromParent();
        return gone;
    });
    if (removed > 0) rePositionPanelDisks();

    for (const Piece piece : credited) {
        if (std::ranges::count(icons, piece, &Icon::piece) > 0) continue;
        Sprite* sprite = add(Sprite::create(Disk::pictureOf(piece.type)), slots.back(), kIconZ);
        // The size is read before the push, so it is the index this icon is about to get: with
        // three icons present, it drops to slot 3.
        sprite->runAction(act::moveTo(kDropSeconds, slots.at(icons.size())));
        icons.push_back({piece, sprite});
    }
}

void Panel::rePositionPanelDisks() {
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // An icon may still be dropping; without the stop, the old move would go on towards its
        // former slot.
        icons[i].sprite->stopAllActions();
        icons[i].sprite->runAction(act::moveTo(kCloseUpSeconds, slots[i]));
    }
}
