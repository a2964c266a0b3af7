/*
 * Turns the callbacks of a relay client into plain fields that a test can read after servicing it.
 * Answers to connecting, to room requests and to look-ups share `answer`, so a test should have
 * one of them pending at a time.
 */
#include "tests/rig/RecordingClient.h"

using relay::Error;

std::vector<relay::Table> RecordingClient::received(int code) const {
    std::vector<relay::Table> contents;
    for (const Event& event : events) {
        if (event.code == code) contents.push_back(event.content);
    }
    return contents;
}

void RecordingClient::onAvailableRegions(const std::vector<std::string>& names,
                                         const std::vector<std::string>&) {
    offeredRegions = names;
    // Without a preferred region the list must not be empty, since front() needs an element.
    selectRegion(preferredRegion.empty() ? names.front() : preferredRegion);
}

void RecordingClient::onConnectAnswer(Error error) {
    answer = error;
    connected = error == Error::None;
    // A refused connect leaves an earlier connection error in place; only success clears it.
    if (connected) connectionError.reset();
}

void RecordingClient::onConnectionError(Error error) {
    connectionError = error;
    connected = false;
}

void RecordingClient::onJoinRoomAnswer(int number, Error error) {
    answer = error;
    // Creating a room and joining a random one end here too, and the number is stored even when
    // the error is set.
    playerNr = number;
}

void RecordingClient::onPlayerJoined(int number) {
    comingsAndGoings.push_back(std::to_string(number) + " joined");
}

void RecordingClient::leaveRoomEventAction(int number, bool isInactive) {
    comingsAndGoings.push_back(std::to_string(number) + (isInactive ? " away" : " left"));
}

void RecordingClient::customEventAction(int number, std::uint8_t code, const relay::Table& content) {
    events.push_back({number, code, content});
}

void RecordingClient::onLookUpAnswer(Error error, const std::vector<relay::ForwardedEvent>& kept) {
    answer = error;
    lookedUp = kept;
}
