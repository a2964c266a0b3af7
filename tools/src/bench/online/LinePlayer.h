#pragma once

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <thread>

#include "App/Config.h"
#include "App/GameData.h"
#include "App/GameType.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/RoomTable.h"
#include "Match/GamePlay.h"
#include "Match/WinningScene.h"
#include "Menus/MainMenuScene.h"
#include "NetworkLogic/NetworkLogic.h"
#include "Online/Board/TurnChannel.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "referee/verdict/Verdict.h"
#include "tests/driver/GameDriver.h"
#include "tests/driver/ScratchFolder.h"
#include "tests/driver/ScriptedPlayer.h"

namespace bench {

/// The whole game in a process of its own, played in real time by a player who strikes at once and never
/// lets a turn run out: it searches its table for an opponent over its line, plays the match to the
/// referee's verdict, leaves, and searches again until its time is up. It tells the bench, a line each:
///
///     stroke ROOM MATCH TURN NS this board's stroke went out
///     rest ROOM MATCH TURN NS   this board's report of its own turn went out
///     word ROOM MATCH TURN NS   the referee's report of that turn reached this board
///     end ROOM HOW              how its match ended (rules, quit, claim, calledoff, away, unfinished)
///     drop / rejoin             it lost its seat's connection during a match, or took the seat back
///
/// NS is the steady clock in nanoseconds, which every process of the machine shares.
class LinePlayer {
public:
    struct Setup {
        std::uint32_t seed = 1;
        std::string relay;
        int roomId = 0;
        std::chrono::steady_clock::time_point searchUntil;
    };

    LinePlayer(const Setup& setup, std::FILE* out)
        : setup(setup),
          out(out),
          game({.seed = setup.seed, .dataFolder = folder.path(), .waitForHttp = false, .record = false}),
          player(game, setup.seed) {}

    void play() {
        config().relayAddress = setup.relay;
        // The matches are settled by the referee; no backend takes part here.
        config().backendBaseUrl = kNoBackend;
        engine::settings().setBool(keys::kPlayTutorial, false);
        RoomTable::choose(*RoomTable::find(setup.roomId));
        game.open(engine::make<engine::Scene>());
        const engine::Lifetime watching;
        keepRealTime(watching);
        // After the relay client's own call of each frame, before the board takes what has come.
        NetworkLogic& logic = *NetworkLogic::getInstance();
        engine::director().scheduleEveryFrame(watching, [this, &logic](float) { noticeArrivals(logic); });
        game.onFrameDone = [this, &logic](std::chrono::nanoseconds) { watchBoard(logic); };
        while (std::chrono::steady_clock::now() < setup.searchUntil) {
            if (seat(logic)) playMatch();
            leave(logic);
        }
        game.onFrameDone = nullptr;
        std::fflush(out);
    }

private:
    static constexpr const char* kNoBackend = "http://127.0.0.1:9/parse";
    static constexpr auto kFrame = std::chrono::nanoseconds(1'000'000'000 / 60);
    /// Behind by more than this, the game's clock gives the time up rather than rush to catch it.
    static constexpr auto kMostBehind = std::chrono::milliseconds(250);
    static constexpr float kAnswerSeconds = 15;
    static constexpr float kSearchSeconds = 30;
    /// A match of a player who strikes at once lasts a few minutes.
    static constexpr float kLongestMatchSeconds = 20 * 60;
    /// The referee's verdict follows the deciding stroke's report within a round trip or two.
    static constexpr float kVerdictSeconds = 60;
    static constexpr int kFee = 50;

    static long long nanoseconds() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    template <class Screen>
    static bool isRunning() {
        return engine::director().runningScene() &&
               std::ranges::any_of(engine::director().runningScene()->children(), [](engine::Node* layer) {
                   return dynamic_cast<Screen*>(layer) != nullptr;
               });
    }

    // Each frame begins when a device's would, so that the relay client's clock, which follows the frames,
    // is the real one.
    void keepRealTime(const engine::Lifetime& owner) {
        nextFrame = std::chrono::steady_clock::now();
        game.everyFrame(owner, [this] {
            nextFrame += kFrame;
            const auto now = std::chrono::steady_clock::now();
            if (now > nextFrame + kMostBehind) nextFrame = now;
            std::this_thread::sleep_until(nextFrame);
        });
    }

    bool seat(NetworkLogic& logic) {
        const auto reaches = [&](State state, float seconds) {
            return game.runUntil([&] { return logic.getState() == state; }, seconds);
        };
        logic.connect(false);
        if (!reaches(State::Connected, kAnswerSeconds)) return false;
        logic.matchRoomId = setup.roomId;
        logic.opJoinRandomRoom(setup.roomId);
        if (!reaches(State::InRoom, kAnswerSeconds)) return false;
        if (!game.runUntil([&] { return logic.getNumberofPlayersInRoom() == 2; }, kSearchSeconds))
            return false;
        room = logic.seatTicket().room;
        GameData& match = *GameData::getinstance();
        match.playerScore = match.opponentScore = 0;
        match.entryFee = kFee;
        match.opponentData = json::object({{keys::kNickName, "Rival"}});
        game.open(GamePlay::createScene(GameType::Online, setup.roomId));
        return true;
    }

    void playMatch() {
        words.clear();
        ending = nullptr;
        inMatch = true;
        const auto isOver = [] {
            const BoardLayer* board = ScriptedPlayer::board();
            return !board || board->phase() == BoardLayer::Phase::Over;
        };
        for (const long last = game.frameCount() + static_cast<long>(kLongestMatchSeconds * 60);
             !isOver() && game.frameCount() < last;) {
            ScriptedPlayer::canPlay() ? player.playTurn() : game.step();
        }
        std::ignore =
            game.runUntil([&] { return ending || isRunning<WinningScene>() || isRunning<MainMenuScene>(); },
                          kVerdictSeconds);
        inMatch = false;
        // Last, after all that the game has told of the match: the verdict comes with the deciding turn's
        // report, before the pieces of its stroke have rested.
        if (!ending) ending = isRunning<MainMenuScene>() ? "away" : "unfinished";
        tell("end %s %s", room.c_str(), ending);
    }

    void leave(NetworkLogic& logic) {
        game.open(engine::make<engine::Scene>());
        logic.hangUp();
        std::ignore = game.runUntil([&] { return logic.getState() == State::Disconnected; }, kAnswerSeconds);
        game.step();
    }

    void noticeArrivals(const NetworkLogic& logic) {
        if (!inMatch) return;
        for (const relay::Table& event : logic.eventQueue) {
            const auto code = static_cast<EventCode>(event.get<std::uint8_t>(kEventCodeKey).value_or(0));
            const int match = event.get<int>(TurnChannel::kMatchKey).value_or(-1);
            const int turn = event.get<int>(TurnChannel::kTurnKey).value_or(-1);
            if (code == EventCode::kRefereeReport && words.insert({match, turn}).second)
                tell("word %s %i %i %lld", room.c_str(), match, turn, nanoseconds());
            if (code != EventCode::kVerdict || ending) continue;
            if (const std::optional<verdict::Signed> ruling = verdict::read(event, room))
                ending = kReasons.at(static_cast<int>(ruling->verdict.reason));
        }
    }

    void watchBoard(const NetworkLogic& logic) {
        const State state = logic.getState();
        const State before = std::exchange(lastState, state);
        if (!inMatch) return;
        if (before == State::InRoom && state == State::Disconnected) tell("drop");
        if (before != State::InRoom && state == State::InRoom) tell("rejoin");
        const BoardLayer* board = ScriptedPlayer::board();
        const BoardLayer::Phase phase = board ? board->phase() : BoardLayer::Phase::NotBuilt;
        const BoardLayer::Phase was = std::exchange(lastPhase, phase);
        if (!board || !board->isBuilt()) return;
        if (was == phase || !board->isLocalPlayerTurn()) return;
        const GameData& match = *GameData::getinstance();
        // The stroke goes out in the frame in which it starts, and the board's own report in the frame in
        // which the turn is played out.
        const char* moment = phase == BoardLayer::Phase::Rolling        ? "stroke"
                             : phase == BoardLayer::Phase::BetweenTurns ? "rest"
                                                                        : nullptr;
        if (moment)
            tell("%s %s %i %i %lld", moment, room.c_str(), match.playerScore + match.opponentScore,
                 board->turnNumber(), nanoseconds());
    }

    template <class... Values>
    void tell(const char* format, Values... values) {
        std::fprintf(out, format, values...);
        std::fputc('\n', out);
        std::fflush(out);
    }

    static constexpr std::array<const char*, 5> kReasons{"none", "rules", "quit", "claim", "calledoff"};

    Setup setup;
    std::FILE* out;
    ScratchFolder folder;
    GameDriver game;
    ScriptedPlayer player;
    std::string room;
    bool inMatch = false;
    /// How the match ended, once that is known.
    const char* ending = nullptr;
    State lastState = State::Disconnected;
    BoardLayer::Phase lastPhase = BoardLayer::Phase::NotBuilt;
    std::set<std::pair<int, int>> words;
    std::chrono::steady_clock::time_point nextFrame;
};

}  // namespace bench
