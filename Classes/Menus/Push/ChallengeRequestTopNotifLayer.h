#pragma once

#include "App/RoomTable.h"
#include "Menus/Push/PushMessage.h"
#include "Menus/Push/PushPopup.h"

/// Asks whether to play the sender of a challenge. Accepting a first challenge sends one back, and both
/// players then wait in a relay room that is named after them.
class ChallengeRequestTopNotifLayer : public PushPopup {
public:
    static ChallengeRequestTopNotifLayer* createWithParam(const std::string& senderId,
                                                          const Challenge& challenge, const Room& room) {
        return engine::make<ChallengeRequestTopNotifLayer>(senderId, challenge, room);
    }
    ChallengeRequestTopNotifLayer(std::string senderId, const Challenge& challenge, const Room& room);

private:
    void accept() override;
    std::string roomUniqueID() const;

    const std::string senderID;
    const Challenge challenge;
    const Room room;
};
