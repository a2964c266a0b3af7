#pragma once

#include <ctime>
#include <optional>

#include "NetworkLogic/NetworkLogicDelegate.h"
#include "Online/Board/TurnChannel.h"
#include "engine/scene/Node.h"

/// Keeps a match in its relay room through a broken line, and ends the match that cannot be played out.
///
/// No match may have two winners, although a board cannot tell the opponent's dead line from its own. So a
/// win over an absent opponent is only claimed: it counts once the relay has confirmed that we left the room,
/// and a board that finds its opponent's claim, or comes back to a seat that was given up, does not make its
/// own.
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
        /// Ends the game when the turn that was last reported decides it, and answers whether it did.
        virtual bool finishDecidedGame() = 0;

        /// A stroke is rolling, and may yet decide the game.
        virtual bool isRolling() const = 0;

        virtual void onOpponentForfeited() = 0;
        /// The opponent has won by our absence.
        virtual void onClaimedByOpponent() = 0;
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
    void onOpponentQuit(const relay::Table& content);
    void quit();
    /// The game has been decided; the room is the results screen's from here on.
    void finish();

    bool isInRoom() const { return network.getState() == State::InRoom; }

private:
    enum class Stage { Playing, Claiming, LeavingToMenu, Finished };

    void onEnter() override;
    void onExit() override;

    void onConnectionErrorFromServer(int errorCode) override;
    void onSuccessfullyConnetionWithServer() override;
    void onSuccessfullyRoomJoining() override;
    void onErrorInRoomJoining(int errorCode) override;
    void onSuccessfullyLeftRoom() override;
    void onDisconnectionFromServer() override;

    void reconnectServer();
    void notAbletoReconnectBacktoMainMenu();
    void waitForOtherplayer();
    void keepDeadline(std::string_view key, bool applies, float seconds);
    void endWithoutOpponent();
    void awaitLastWords();
    void callOff();
    void leaveToMenu();
    void abandon();
    void win();

    Delegate& board;
    NetworkLogic& network;
    TurnChannel& channel;
    Stage stage = Stage::Playing;
    std::optional<std::time_t> lastFrameAt;
    /// When our line last broke, in the director's time.
    std::optional<double> brokenAt;
    /// Our timers have stood still at some time, so they cannot tell how long the opponent has waited.
    bool wasSuspended = false;
};
