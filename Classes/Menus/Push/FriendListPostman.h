#pragma once

#include <string>

/// Sends pushes in the signed-in player's name.
class FriendListPostman {
public:
    /// A reply names the relay room in which we wait.
    static void sendChallengerequestPushNotif(const std::string& targetPushKey, int roomId, int requestId,
                                              const std::string& roomName = {});
};
