#pragma once

#include "App/RoomTable.h"
#include "Menus/Push/PushMessage.h"
#include "Menus/Push/PushPopup.h"

/// Asks whether to play the sender of a challenge. Accepting a first challenge opens a relay room, which the
/// relay names, and sends a challenge back that names it; accepting that reply joins the room.
class ChallengeRequestTopNotifLayer : public PushPopup {
public:
    static ChallengeRequestTopNotifLayer* createWithParam(const std::string& senderId,
                                                          const Challenge& challenge, const Room& room) {
        return engine::make<ChallengeRequestTopNotifLayer>(senderId, challenge, room);
    }
    ChallengeRequestTopNotifLayer(std::string senderId, const Challenge& challenge, const Room& room);

private:
    void accept() override;

    const std::string senderID;
    const Challenge challenge;
    const Room room;
};
