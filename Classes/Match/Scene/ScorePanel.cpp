#include "Match/Scene/ScorePanel.h"

#include <algorithm>

#include "App/Commons.h"
#include "App/GameData.h"
#include "Widgets/Labels.h"
#include "engine/core/Strings.h"
#include "engine/scene/Label.h"

using namespace engine;

namespace {

constexpr float kSmallestScale = 0.5f;
/// Backdrop left between the panel and the screen's edge, and between the panel and the rack.
constexpr float kGap = 4;
/// On screen, in design units: smaller letters are hard to read at arm's length.
constexpr float kSmallestLetters = 20;

}  // namespace

ScorePanel::ScorePanel() : Sprite("left_counter_panel.png") {
    constexpr int kOutline = 2;
    const GameData& game = *GameData::getinstance();
    labels = {
        add(makeLabel("Wins", 30, kOutline), pointAt(0.5f, 0.8f)),
        add(makeLabel(format("%i - %i", game.playerScore, game.opponentScore), 30, kOutline),
            pointAt(0.5f, 0.63f)),
        add(makeLabel(Commons::returnStringOfInt(2 * game.entryFee), 25, kOutline), pointAt(0.5f, 0.15f))};
    add(Sprite::create("friend_row_coin.png"), pointAt(0.5f, 0.35f));
}

void ScorePanel::fitInto(const Rect& room) {
    const float scale = Commons::fittingScale(room.width - 2 * kGap, width(), kSmallestScale);
    setScale(scale);
    setPosition(room.centre());
    for (Label* label : labels) {
        const float grown = std::max(kSmallestLetters / (label->fontSize() * scale), 1.0f);
        label->setScale(grown);
        // The wells, which hold the texts, are a little narrower than the panel.
        constexpr float kWellShare = 0.78f;
        label->setMaxWidth(kWellShare * width() / grown);
    }
}
