#pragma once

#include "NetworkLogic/NetworkLogicDelegate.h"
#include "Online/Board/TurnChannel.h"
#include "engine/scene/Node.h"

/// Keeps a match in its relay room through a broken line, and ends the match by the referee's verdict.
///
/// No player's word ends a match, neither ours nor the opponent's: a win over an absent opponent is only
/// claimed, and a quit only announced. The referee, which sees the room's comings and goings by the relay's
/// clock, says how the match ended, and that alone is counted. A match whose verdict does not reach the board
/// is left open, and settled once the relay can tell it.
class MatchConnection : public engine::Node, private NetworkLogicDelegate {
public:
    /// The board. Of the last two, at most one is called, once.
    class Delegate {
    public:
        virtual bool matchStarted() const = 0;
        /// The match cannot go on until the opponent's board answers.
        virtual bool isAwaitingOpponent() const = 0;
        /// Handles what has arrived from the opponent.
        virtual void readEvents() = 0;
        /// Either side is back in the room.
        virtual void onRejoined() = 0;
        /// Ends the game when the referee's report of the last turn decides it, and answers whether it did.
        virtual bool finishDecidedGame() = 0;

        /// A stroke is rolling, and may yet decide the game.
        virtual bool isRolling() const = 0;

        /// The referee's verdict names the winner, by its relay player number. `opponentLeft`: the opponent
        /// quit, or stayed away long enough for our claim; otherwise the rules decided.
        virtual void onDecided(int winnerNr, bool byRules, bool opponentLeft) = 0;
        /// The match is over without a result for this player.
        virtual void onAbandoned() = 0;

    protected:
        ~Delegate() = default;
    };

    /// Told to a player whom a match with no end yet sends to the main menu.
    static constexpr const char* kStillOpen =
        "Your match is still open. The game will tell you how it ended as soon as the relay can.";

    MatchConnection(Delegate& board, NetworkLogic& network, TurnChannel& channel)
        : board(board), network(network), channel(channel) {}

    /// Call it every frame.
    void watchOpponent();
    void onOpponentQuit();
    void quit();
    /// The board has seen the game end: nothing more is played, and the referee's verdict is awaited.
    void awaitVerdict();
    /// How the referee says the match ended, in its event. A verdict on a match that is not open is no news.
    void onVerdict(const relay::Table& content);
    /// The game has been decided; the room is the results screen's from here on.
    void finish();

    bool isInRoom() const { return network.getState() == State::InRoom; }

private:
    enum class Stage { Playing, AwaitingVerdict, LeavingToMenu, Finished };

    void onEnter() override;
    void onExit() override;

    void onConnectionErrorFromServer(int errorCode) override;
    void onSuccessfullyConnetionWithServer() override;
    void onSuccessfullyRoomJoining() override;
    void onErrorInRoomJoining(int errorCode) override;
    void onDisconnectionFromServer() override;

    void reconnectServer();
    void notAbletoReconnectBacktoMainMenu();
    void waitForOtherplayer();
    void keepDeadline(std::string_view key, bool applies, float seconds);
    void endWithoutOpponent();
    void awaitLastWords();
    void leaveToMenu();
    void abandon();

    Delegate& board;
    NetworkLogic& network;
    TurnChannel& channel;
    Stage stage = Stage::Playing;
};
