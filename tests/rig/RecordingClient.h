#pragma once

#include <optional>
#include <string>
#include <vector>

#include "relay/Client.h"

// A real relay client that writes down everything it is told.
class RecordingClient : private relay::Listener, public relay::Client {
public:
    struct Event {
        int playerNr;
        int code;
        relay::Table content;
    };

    explicit RecordingClient(relay::ClientConfig config) : Client(*this, std::move(config)) {}

    // The contents of the events received with this code, oldest first.
    std::vector<relay::Table> received(int code) const;

    std::string preferredRegion;  // the first one offered when empty
    std::vector<std::string> offeredRegions;

    bool connected = false;
    std::optional<relay::Error> answer;  // to the last connect or room request; reset it to wait for the next
    std::optional<relay::Error> connectionError;
    int playerNr = 0;
    int roomListUpdates = 0;
    std::vector<std::string> comingsAndGoings;  // "2 joined", "2 away", "2 left"
    std::vector<Event> events;
    // What the last look-up found.
    std::vector<relay::ForwardedEvent> lookedUp;

private:
    void onAvailableRegions(const std::vector<std::string>& names, const std::vector<std::string>&) override;
    void onConnectAnswer(relay::Error error) override;
    void onDisconnectAnswer() override { connected = false; }
    void onConnectionError(relay::Error error) override;
    void onCreateRoomAnswer(int number, relay::Error error) override { onJoinRoomAnswer(number, error); }
    void onJoinRandomRoomAnswer(int number, relay::Error error) override { onJoinRoomAnswer(number, error); }
    void onJoinRoomAnswer(int number, relay::Error error) override;
    void onLeaveRoomAnswer(relay::Error error) override { answer = error; }
    void onRoomListUpdate() override { ++roomListUpdates; }
    void onPlayerJoined(int number) override;
    void leaveRoomEventAction(int number, bool isInactive) override;
    void customEventAction(int number, std::uint8_t code, const relay::Table& content) override;
    void onLookUpAnswer(relay::Error error, const std::vector<relay::ForwardedEvent>& kept) override;
};
