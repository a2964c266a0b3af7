#pragma once

#include <string>

/// Sends pushes in the signed-in player's name.
class FriendListPostman {
public:
    static void sendChallengerequestPushNotif(const std::string& targetPushKey, int roomId, int requestId);
};
