#pragma once

#include <functional>

#include "NetworkLogic/StateAccessor.h"
#include "engine/core/Geometry.h"
#include "tests/driver/GameDriver.h"
#include "tests/driver/ScratchFolder.h"
#include "tests/driver/ScriptedPlayer.h"
#include "tests/driver/TestBackend.h"
#include "tools/src/soak/online/Status.h"

namespace soak::online {

/// A whole game with a fresh account, and the person who plays it.
class Contestant {
public:
    struct Setup {
        std::uint32_t seed = 0;
        engine::Size screen;
        int roomId = 0;
        std::string relayAddress;
        /// Of the case, which both games share: it chooses the matches that start late in a game.
        std::uint32_t caseSeed = 0;
        /// Of the opponent's strokes, those that this game plays out a little apart from how they were
        /// struck, as a device that rounds otherwise would.
        float driftShare = 0;
        /// Where the game sends its requests; by default the backend itself, past any balancer.
        std::string backendUrl;
    };
    /// Blocks until the game may run its next step.
    using Exchange = std::function<Order(const Status&)>;
    /// Of the player's record, when a board closed.
    struct Counts {
        int games = 0;
        int wins = 0;
        int xp = 0;
    };

    Contestant(const Setup& setup, const TestBackend& backend, Exchange exchange);

    /// Returns after Order::Finish, when the backend has all that the game has written.
    void play();

private:
    void watch();
    void watchConnection();
    Moment watchScreen();
    Moment watchBoard(BoardLayer& board);
    void startLate(BoardLayer& board);
    void watchVerdict(const BoardLayer& board);
    void publishVerdict();
    void driftReplay(BoardLayer& board);

    void search();
    void actOnBoard();
    void changeStriker();
    void quit();
    void actOnResults();
    bool isPlaying() const;

    Setup setup;
    const TestBackend& backend;
    Exchange exchange;
    Dice dice;
    Dice drift;
    ScratchFolder folder;
    GameDriver game;
    ScriptedPlayer player;

    Status status;
    Order order = Order::CarryOn;
    BoardLayer::Phase lastPhase = BoardLayer::Phase::NotBuilt;
    State lastState = State::Disconnected;
    float freeze = 0;
    Counts beforeSettling;
    /// The records of the latest turn as its last frame between turns left them, from which the board judges
    /// it; and how its stroke started.
    struct Judged {
        Turns turns;
        int turn = -1;
    };
    Judged judged;
    std::string stroke;
    std::pair<int, int> watchedTurn{-1, -1};
    /// The last match that may have started late in a game.
    int laidMatch = -1;
    /// The match and turn of the last replay that might have drifted.
    std::pair<int, int> driftedTurn{-1, -1};
};

}  // namespace soak::online
