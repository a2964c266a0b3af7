#include "Menus/Push/ChallengeRequestTopNotifLayer.h"

#include "App/Commons.h"
#include "App/Counters.h"
#include "App/Keys.h"
#include "App/SHUtils.h"
#include "Menus/Push/FriendListPostman.h"
#include "Online/PlayerSelectionSceneChellenge.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "engine/ui/MessageBox.h"

using namespace engine;

ChallengeRequestTopNotifLayer::ChallengeRequestTopNotifLayer(std::string senderId, const Challenge& challenge,
                                                             const Room& room)
    : PushPopup({.delay = 1,
                 .acceptTitle = "Accept",
                 .acceptPicture = "btn_purchased.png",
                 .rejectPicture = "btn_reject.png",
                 .holder = &Commons::challengeNotifLayer},
                challenge.newMessage),
      senderID(std::move(senderId)),
      challenge(challenge),
      room(room) {
    log("my frnd Id is %s", senderID.c_str());
    log("my  Id is %s", SHUtils::getCurrentUserObjID().c_str());
    log("real room id is %s", roomUniqueID().c_str());
}

void ChallengeRequestTopNotifLayer::accept() {
    log("rooms value count is %zu", RoomTable::rooms().size());
    log("curr price and coins are %i, %i", room.entryFee(), counters::get(keys::kCoins));
    if (!room.isAffordable()) {
        return MessageBox::show("You do not have enough coins to Play", "Not Enough Coins");
    }

    log("reuqest id is %i", challenge.requestID);
    if (challenge.requestID == Challenge::kFirst) {
        log("send feed back to %s", senderID.c_str());
        FriendListPostman::sendChallengerequestPushNotif(challenge.oneSignalID, room.id, Challenge::kReply);
    }

    log("after notification");
    RoomTable::choose(room);
    settings().setString(keys::kRoomUniqueId, roomUniqueID());
    log("winning and losing points are %i, %i", room.winningPoints, room.losingPoints);
    log("room id in value is %i", room.id);
    log("final room Id is %s", roomUniqueID().c_str());
    log("before change scene");
    director().replaceScene(PlayerSelectionSceneChellenge::createScene());
}

/// On both devices, the challenger's id followed by that of the one challenged.
std::string ChallengeRequestTopNotifLayer::roomUniqueID() const {
    const std::string ownId = SHUtils::getCurrentUserObjID();
    return challenge.requestID == Challenge::kFirst ? senderID + ownId : ownId + senderID;
}
