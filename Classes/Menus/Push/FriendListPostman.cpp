/*
 * Builds a challenge text from the signed-in player's nickname and push key and pushes it to one
 * device; an empty room name makes it a text without a room field.
 */
#include "Menus/Push/FriendListPostman.h"

#include "App/Keys.h"
#include "App/SHUtils.h"
#include "Menus/Push/PushMessage.h"

void FriendListPostman::sendChallengerequestPushNotif(const std::string& targetPushKey, int roomId,
                                                      int requestId, const std::string& roomName) {
    const engine::Dictionary* user = SHUtils::getCurrentuser();
    SHUtils::sendNotifications(
        user->text(keys::kObjectId), targetPushKey,
        challengeText(user->text(keys::kNickName), roomId, requestId, user->text(keys::kPushKey), roomName));
}
