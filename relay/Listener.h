#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "relay/Error.h"
#include "relay/Table.h"
#include "relay/wire/Messages.h"

namespace relay {

// What a Client reports. Every call happens inside Client::service, and may use the client.
class Listener {
public:
    virtual ~Listener() = default;

    // Answer with Client::selectRegion. `regions` is never empty; an empty server is the one that was asked.
    virtual void onAvailableRegions(const std::vector<std::string>& regions,
                                    const std::vector<std::string>& servers) = 0;
    virtual void onConnectAnswer(Error error) = 0;
    virtual void onDisconnectAnswer() = 0;
    // An established connection broke. A request that was under way gets no answer.
    virtual void onConnectionError(Error error) = 0;

    virtual void onCreateRoomAnswer(int playerNr, Error error) = 0;
    virtual void onJoinRoomAnswer(int playerNr, Error error) = 0;
    virtual void onJoinRandomRoomAnswer(int playerNr, Error error) = 0;
    virtual void onLeaveRoomAnswer(Error error) = 0;
    // A room that the last, failed search would have found has appeared.
    virtual void onRoomListUpdate() = 0;

    virtual void onPlayerJoined(int playerNr) = 0;
    // `isInactive`: the seat is kept, and the player may rejoin.
    virtual void leaveRoomEventAction(int playerNr, bool isInactive) = 0;
    virtual void customEventAction(int playerNr, std::uint8_t code, const Table& content) = 0;

    // The answer to Client::opLookUpSeat: what the room kept from every player, oldest first, and None while
    // the room lives, RoomEnded, RoomNotFound or NotYourSeat.
    virtual void onLookUpAnswer(Error /*error*/, const std::vector<ForwardedEvent>& /*kept*/) {}
};

}  // namespace relay
