#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NetworkLogic/EventCodes.h"
#include "NetworkLogic/NetworkLogicDelegate.h"
#include "NetworkLogic/StateAccessor.h"
#include "engine/core/Lifetime.h"
#include "relay/Client.h"
#include "relay/Listener.h"

/// The game's one relay client: it finds, joins and leaves rooms for two, sends events and queues those that
/// arrive. The delegate is called, and the queue filled, only at the start of a frame.
class NetworkLogic : private relay::Listener {
public:
    /// The content comes from the other device, and may hold anything.
    struct Event {
        EventCode code;
        relay::Table content;
    };

    enum class Presence {
        Present,
        /// The connection was lost; the seat is kept for a rejoin.
        Away,
        /// Left for good, or never came. Also while we are in no room ourselves.
        Gone,
    };

    /// Where our seat is, for asking after it from another connection.
    struct SeatTicket {
        std::string server;
        std::string room;
        int playerNr = 0;
        relay::SeatKey key{};
    };

    static NetworkLogic* getInstance();
    /// How the game introduces itself to the relay. Only clients of one application and version meet.
    static relay::ClientConfig clientConfig(relay::Clock clock);

    NetworkLogic();
    ~NetworkLogic() override;

    // --- Connection ---

    /// Does nothing unless disconnected.
    void connect(bool showIndicator);
    /// The state changes when the disconnection is complete, which it always is within a few seconds.
    void disconnect();
    /// Gives up the room and the connection, whatever is under way, without the busy indicator. The delegate
    /// hears only onDisconnectionFromServer(). A seat that is kept stays in the room's record when it ends.
    void hangUp(bool keepSeat = false);
    State getState() const { return stateAccessor.getState(); }

    // --- Rooms. The three ways into a new room empty the queue; a rejoin does not. ---

    void opCreateRoom(int roomId);
    /// Creates a room when none fits.
    void opJoinRandomRoom(int roomId);
    /// A room of a challenge, which the relay names so that nobody else can find it: see seatTicket().room.
    void opCreateChallengeRoom();
    /// Joins the room that a challenge named.
    void opJoinRoom(const std::string& roomName);
    void rejoinRoom();
    /// Also disconnects, once the room is left.
    void leaveRoom();
    void closetheRoom();
    /// Counts only those who are present.
    int getNumberofPlayersInRoom() const;
    Presence opponentPresence() const;
    /// The seat taken last.
    SeatTicket seatTicket() const;

    // --- Events ---

    /// Sends nothing outside a room. An opponent who is away misses it, unless it is kept: the relay keeps
    /// the room's last few kept events for a player who comes back, and hands them over first.
    void sendEvent(EventCode code, const relay::Table& content = {}, bool keepForWhoeverComesBack = false);
    /// Removes the oldest queued event whose code is wanted; the others stay queued, in their order.
    std::optional<Event> takeEvent(const std::function<bool(EventCode)>& wanted);
    std::optional<Event> takeEvent();

    /// For a screen that is leaving: its successor may have registered already.
    void removeDelegate(const NetworkLogicDelegate* screen);

    /// 1 for the room's creator, 2 for the other player.
    int playerNr = 0;
    /// The screen on display, or null.
    NetworkLogicDelegate* delegate = nullptr;
    /// Oldest first, each with its code under kEventCodeKey.
    std::deque<relay::Table> eventQueue;
    /// The table that a search is for.
    int matchRoomId = 0;
    /// What an opponent who rejoins after our board has closed needs to finish the match. The board leaves it
    /// here, and the results screen takes it.
    std::vector<Event> closingEvents;

private:
    void callService(float seconds);
    void beginJoining();
    void enterRoom(int localPlayerNr);
    void loseConnection(relay::Error error);

    void onAvailableRegions(const std::vector<std::string>& regions,
                            const std::vector<std::string>&) override;
    void onConnectAnswer(relay::Error error) override;
    void onDisconnectAnswer() override;
    void onConnectionError(relay::Error error) override;
    void onCreateRoomAnswer(int localPlayerNr, relay::Error error) override;
    void onJoinRoomAnswer(int localPlayerNr, relay::Error error) override;
    void onJoinRandomRoomAnswer(int localPlayerNr, relay::Error error) override;
    void onLeaveRoomAnswer(relay::Error error) override;
    void onRoomListUpdate() override;
    void onPlayerJoined(int otherPlayerNr) override;
    void leaveRoomEventAction(int otherPlayerNr, bool isInactive) override;
    void customEventAction(int, std::uint8_t code, const relay::Table& content) override;

    /// The relay client's clock. It follows the frames, like every other timer of the game.
    double elapsedSeconds = 0;
    /// Counts lost connections, and picks the relay process of the next one.
    std::size_t relayTurn = 0;
    std::unique_ptr<relay::Client> client;
    StateAccessor stateAccessor;
    bool roomListUpdated = false;
    std::string savedRoomName;
    int savedPlayerNr = 0;
    engine::Lifetime lifetime;
};
