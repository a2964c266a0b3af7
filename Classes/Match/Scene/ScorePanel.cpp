#include "Match/Scene/ScorePanel.h"

#include "App/Commons.h"
#include "App/GameData.h"
#include "Widgets/Labels.h"
#include "engine/core/Strings.h"
#include "engine/scene/Label.h"

using namespace engine;

ScorePanel::ScorePanel() : Sprite("left_counter_panel.png") {
    constexpr int kOutline = 2;
    const GameData& game = *GameData::getinstance();
    add(makeLabel("Wins", 30, kOutline), pointAt(0.5f, 0.8f));
    add(makeLabel(format("%i - %i", game.playerScore, game.opponentScore), 30, kOutline),
        pointAt(0.5f, 0.63f));
    add(Sprite::create("friend_row_coin.png"), pointAt(0.5f, 0.35f));
    add(makeLabel(Commons::returnStringOfInt(2 * game.entryFee), 25, kOutline), pointAt(0.5f, 0.15f));
}
