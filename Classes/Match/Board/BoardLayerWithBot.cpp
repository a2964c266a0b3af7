/*
 * Runs a board that needs one device, as a bot match or as a solo game against the clock. Either
 * start opens a fresh `strokeLog` before it builds the UI, because the log's seed settles the
 * rest. From then on the overridden hooks add one entry for each turn, played or run out, and
 * decide what follows it. They tell the two modes apart by which pointers are set: `bot` and
 * `gate` in a match, `clock` in a timed game.
 */
#include "Match/Board/BoardLayerWithBot.h"

#include "App/BotSeed.h"
#include "App/Counters.h"
#include "App/GameData.h"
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
#include "carrom/bot/BotLevel.h"
#include "carrom/rules/TurnTimer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

constexpr int kClockZ = 100;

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
    // In a match the next turn is scheduled through this callback: `onTurnPlayed` only asks the
    // gate to check the connection.
    gate = add(make<InternetGate>([this] { scheduleNextTurn(); }, [this] { onMainMenuPressed(); }), {});
    observe(notif::kConnectionTimeUp, [this] { connectionTimeUp(); });
    log("its not a bot play");

    // Has to come before the bot and the UI, which take the seed and the first side from the log.
    startLog(StrokeLog::Mode::Bot, BotLevel::fromShownLevel(opponent::number(keys::kBotLevel)));
    bot = add(make<Bot>(*this, strokeLog.seed), {});
    // Kept in a member because `beforeStroke` writes it into the log for the bot's strokes.
    opponentStrikerId = opponent::number(keys::kSelectedStriker);
    creatUI({.firstSide = strokeLog.firstSide(),
             .opponentStrikerId = opponentStrikerId,
             .opponentExtraSeconds = TurnTimer::kBotExtraSeconds});
    // The aim guide can be asked only once the table has been laid out, so this follows `creatUI`.
    strokeLog.table = StrokeLog::Table::of(aimGuide().measures());
    addTouchEvents();
}

// The match's seed decides its toss, so that the replay knows who began. Against the computer it is the
// backend's, which replays the match from it; without one the match plays on, and the backend will not count
// it.
void BoardLayerWithBot::startLog(StrokeLog::Mode mode, int botLevel) {
    GameData& game = *GameData::getinstance();
    // Drops the strokes of an earlier match, so that one left before it is decided does not pass
    // them off as its own.
    game.strokes.clear();
    const std::optional<std::uint32_t> given = mode == StrokeLog::Mode::Bot ? botseed::next() : std::nullopt;
    // Assigning a whole new log also discards old turns. The mask keeps a random seed within
    // `kLargestSeed`, since a bitwise AND cannot exceed either operand.
    strokeLog = {.mode = mode,
                 .seed = given.value_or(random32() & botseed::kLargestSeed),
                 .botLevel = botLevel,
                 .backshotsAllowed = game.getBackshotsAllowed()};
}

// A real opponent would not have waited through so long an absence.
void BoardLayerWithBot::connectionTimeUp() {
    onMainMenuPressed();
}

void BoardLayerWithBot::startTimedGame() {
    startLog(StrokeLog::Mode::Timed, 0);
    // The items that its strokes use are those spent after this.
    timedGameStart = RecordRequest("timed_started").key();
    creatUI({});
    strokeLog.table = StrokeLog::Table::of(aimGuide().measures());
    // Touches are enabled by the clock's first callback, not here, so the player cannot strike
    // before the clock calls it.
    clock = add(make<SoloClock>([this] { addTouchEvents(); }, [this] { endTimedGame(true); }), {}, kClockZ);
}

// The bot begins only once its aim is drawn. In a timed game `bot` is null and this does nothing.
void BoardLayerWithBot::onAimDrawn() {
    if (bot && !isLocalPlayerTurn()) bot->startTurn();
}

// A `Stroke` reaches `beforeStroke` without the power bar's raw reading, so the reading waits in
// `pullReading` for the length of the base call. The reset also clears it when the base call
// starts no stroke, so that it cannot be logged with a later one.
void BoardLayerWithBot::strike(float reading) {
    pullReading = reading;
    BoardLayer::strike(reading);
    pullReading.reset();
}

void BoardLayerWithBot::beforeStroke(const Stroke& stroke) {
    if (!pullReading) return;
    strokeLog.turns.push_back(
        {.side = turnOrder().currentSide,
         .played = true,
         .striker = isLocalPlayerTurn() ? StrikerCatalogue::selectedId() : opponentStrikerId,
         .strikerPosition = stroke.strikerPosition,
         .aimAngle = aimGuide().legalAngle(),
         .reading = *pullReading,
         .powder = stroke.powder,
         .bullseye = turnOrder().currentPlayer().bullseyeActive});
}

// Stops the bot when its own time is up, so that it does not carry on with a turn that has ended.
void BoardLayerWithBot::onTimerRanOut(bool opponents) {
    if (bot && opponents) bot->stop();
    // The turn runs out only while it waits for its stroke.
    if (phase() == Phase::Aiming) {
        // An entry that names only its side stands for a turn without a stroke, which keeps the
        // log's turns in step with the game.
        strokeLog.turns.push_back({.side = turnOrder().currentSide});
    }
}

// Hands the log on through the shared `GameData`, whose strokes this class otherwise only clears.
void BoardLayerWithBot::onGameDecided(int /*winningSide*/) {
    GameData& game = *GameData::getinstance();
    game.strokes = strokeLog.text();
    game.strokesSeed = strokeLog.seed;
}

// A timed game is won when no disc is left in play. The time is recorded before `endTimedGame`,
// which stops play and shows the result.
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

// `timeUp` is true when the clock ends the game and false when the table was cleared.
void BoardLayerWithBot::endTimedGame(bool timeUp) {
    clock->stop();
    stopPlay();
    match.showTimesUpDialouge(timeUp, clock->secondsUsed());
}

// Fewer seconds are better, and a stored 0 means that there is no best time yet. With a best of
// 40, a game of 40 seconds returns early and one of 39 is recorded; with 0, any time is.
void BoardLayerWithBot::updatesinglePlayTime() {
    const int best = counters::get(keys::kBestTime);
    if (best != 0 && best <= clock->secondsUsed()) return;
    // `started` carries the key of the request made at the start, which ties this result to that
    // game.
    const RecordRequest record("best_time", json::object({{"started", timedGameStart},
                                                          {"seconds", clock->secondsUsed()},
                                                          {"seed", static_cast<int>(strokeLog.seed)},
                                                          {"strokes", strokeLog.text()}}));
    counters::set(keys::kBestTime, clock->secondsUsed());
}
