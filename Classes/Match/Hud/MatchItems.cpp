/*
 * Pairs the two item buttons with their effects on the table. Both are placed and offered alike,
 * while the powder also has a countdown here, which usePowder() starts and wearPowder() takes down
 * turn by turn. The two animations add nodes to the board sprite that remove themselves, so no
 * pointer to them is kept.
 */
#include "Match/Hud/MatchItems.h"

#include "App/Keys.h"
#include "Match/Board/Table.h"
#include "Match/Hud/StripLayout.h"
#include "engine/core/Log.h"
#include "engine/scene/ParticleSnow.h"

using namespace engine;

namespace {
constexpr int kPowderTurns = 2;
constexpr int kButtonZ = 20;
}  // namespace

MatchItems::MatchItems(Node& layer, Table& table, ItemButton::Stock stock)
    : layer(layer),
      table(table),
      bullseye(layer.add(make<ItemButton>("btn_activateBullEye", keys::kBullseye, stock), {}, kButtonZ)),
      powder(layer.add(make<ItemButton>("btn_activatepowder", keys::kPowder, stock), {}, kButtonZ)) {}

void MatchItems::place(const StripLayout& strips) {
    for (ItemButton* button : {bullseye, powder}) {
        button->setScale(strips.itemScale);
    }
    bullseye->setPosition(strips.bullseye);
    powder->setPosition(strips.powder);
    log("point is %f", bullseye->x());
}

void MatchItems::offer(bool offered) {
    bullseye->offer(offered);
    powder->offer(offered);
}

void MatchItems::usePowder() {
    powder->consume();
    powderTurnsLeft = kPowderTurns;
    playPowderPurchasedAnimation();
}

void MatchItems::wearPowder() {
    // The active check comes first, so the count stops at 0 and restock() runs once per use. It
    // goes from 2 to 1 after one turn and to 0 after the next. restock() only makes the button
    // usable; the next offer(true) enables it.
    if (powderActive() && --powderTurnsLeft == 0) powder->restock();
}

void MatchItems::playBullsEyePurchasedAnimation() {
    Sprite& board = table.boardSprite();
    Sprite* target = board.add(Sprite::create("bulleye_activate.png"), board.centre(), Table::kEffects);
    target->setScale(2);
    target->runAction(
        act::sequence(act::scaleTo(1, 0.4f), act::delay(1), act::moveTo(1, table.striker().position())));
    // Runs alongside the sequence above: both wait until second 2, then the target shrinks during
    // its one-second flight to the striker and is removed at second 3.
    target->runAction(act::sequence(act::delay(2), act::scaleTo(1, 0), act::removeSelf()));
}

// The powder falls on the playing surface alone: over the frame and into the pockets it reads as a fault.
void MatchItems::playPowderPurchasedAnimation() {
    const Size surface = table.geometry().playingArea();
    // With these values the clip stays for 3 + 3 + 1 = 7 seconds, enough for the last flake with
    // the longest life.
    const ParticleSnow::Settings snow{.totalParticles = 5000,
                                      .gravity = {0, -350},
                                      .duration = 3,
                                      .life = 3,
                                      .lifeVariance = 1,
                                      .startSize = 10,
                                      .startSizeVariance = 2,
                                      .horizontalSpread = surface.width / 2};
    Sprite& board = table.boardSprite();
    auto* clip =
        board.add(make<Node>(), board.centre() - Vec2{surface.width, surface.height} / 2, Table::kEffects);
    clip->setSize(surface);
    clip->setClipsChildren(true);
    auto* flakes = make<ParticleSnow>(snow);
    clip->add(flakes, {surface.width / 2, surface.height});
    // The flakes end with the clip, which goes once they have.
    clip->runAction(
        act::sequence(act::delay(snow.duration + snow.life + snow.lifeVariance), act::removeSelf()));
}
