/*
 * Carries out the player's yes to a challenge. The base class shows the strip and calls accept(),
 * which checks the coins, stores the chosen room and the relay room name, and then changes to the
 * player selection scene. A first challenge hands that scene a callback that pushes the reply; a
 * reply hands it an empty one.
 */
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

// Keeps its own copies of the challenge and room. The body logs the member senderID because the
// parameter senderId has already been moved from.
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
    log("real room id is %s", challenge.roomName.c_str());
}

void ChallengeRequestTopNotifLayer::accept() {
    log("rooms value count is %zu", RoomTable::rooms().size());
    log("curr price and coins are %i, %i", room.entryFee(), counters::get(keys::kCoins));
    // Checked before anything is stored, so a refusal leaves room, settings and scene untouched.
    // The pop-up still closes, as the base does that after accept() in either case.
    if (!room.isAffordable()) {
        return MessageBox::show("You do not have enough coins to Play", "Not Enough Coins");
    }

    log("reuqest id is %i", challenge.requestID);
    PlayerSelectionSceneChellenge::RoomNamed answer;
    // Captures copies rather than this, because the pop-up may be gone when the name arrives.
    if (challenge.requestID == Challenge::kFirst) {
        // The reply can name the room only once the relay has.
        answer = [pushKey = challenge.oneSignalID, roomId = room.id](const std::string& roomName) {
            log("send feed back to %s", pushKey.c_str());
            FriendListPostman::sendChallengerequestPushNotif(pushKey, roomId, Challenge::kReply, roomName);
        };
    }

    log("after notification");
    RoomTable::choose(room);
    // A first challenge carries no name, so this overwrites one left by an earlier match with an
    // empty text.
    settings().setString(keys::kRoomUniqueId, challenge.roomName);
    log("winning and losing points are %i, %i", room.winningPoints, room.losingPoints);
    log("room id in value is %i", room.id);
    log("final room Id is %s", challenge.roomName.c_str());
    log("before change scene");
    director().replaceScene(PlayerSelectionSceneChellenge::createScene(std::move(answer)));
}
