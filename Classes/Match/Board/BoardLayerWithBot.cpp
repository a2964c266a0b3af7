#include "Match/Board/BoardLayerWithBot.h"

#include "App/Counters.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/Notifications.h"
#include "App/RecordRequest.h"
#include "App/SHUtils.h"
#include "Match/Bot/Bot.h"
#include "Match/Bot/InternetGate.h"
#include "Match/GamePlay.h"
#include "Match/OpponentRecord.h"
#include "Match/Timed/SoloClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

constexpr int kBotExtraSeconds = 5;
constexpr int kClockZ = 100;

int makeToss() {
    return random32() % 2 == 0 ? 1 : 2;
}

}  // namespace

BoardLayerWithBot::BoardLayerWithBot(GamePlay& matchLayer) : BoardLayer(matchLayer), match(matchLayer) {
    if (matchLayer.gameType() == GameType::Bot) {
        startBotMatch();
    } else {
        startTimedGame();
    }
}

void BoardLayerWithBot::startBotMatch() {
    SHUtils::ShowFlurryEventWithTime("Against Bot Played");
    log("init the bot");
    bot = add(make<Bot>(*this), {});
    gate = add(make<InternetGate>([this] { scheduleNextTurn(); }, [this] { onMainMenuPressed(); }), {});
    observe(notif::kConnectionTimeUp, [this] { connectionTimeUp(); });
    log("its not a bot play");

    creatUI({.firstSide = makeToss(),
             .opponentStrikerId = opponent::number(keys::kSelectedStriker),
             .opponentExtraSeconds = kBotExtraSeconds});
    addTouchEvents();
}

// A real opponent would not have waited through so long an absence.
void BoardLayerWithBot::connectionTimeUp() {
    onMainMenuPressed();
}

void BoardLayerWithBot::startTimedGame() {
    creatUI({});
    clock = add(make<SoloClock>([this] { addTouchEvents(); }, [this] { endTimedGame(true); }), {}, kClockZ);
}

void BoardLayerWithBot::onAimDrawn() {
    if (bot && !isLocalPlayerTurn()) bot->startTurn();
}

void BoardLayerWithBot::onTimerRanOut(bool opponents) {
    if (bot && opponents) bot->stop();
}

void BoardLayerWithBot::onTurnPlayed() {
    if (gate) {
        gate->checkConnectivity();
    } else if (pieces().empty()) {
        updatesinglePlayTime();
        endTimedGame(false);
    } else {
        scheduleNextTurn();
    }
}

void BoardLayerWithBot::endTimedGame(bool timeUp) {
    clock->stop();
    stopPlay();
    match.showTimesUpDialouge(timeUp, clock->secondsUsed());
}

void BoardLayerWithBot::updatesinglePlayTime() {
    const int best = counters::get(keys::kBestTime);
    if (best != 0 && best <= clock->secondsUsed()) return;
    const RecordRequest record("best_time", json::object({{"seconds", clock->secondsUsed()}}));
    counters::set(keys::kBestTime, clock->secondsUsed());
}
