#pragma once

#include <string>

#include "engine/core/Lifetime.h"

namespace engine {
class Dictionary;
class Scene;
}  // namespace engine

/// Turns incoming pushes into pop-ups, and stores the friendships that the player accepts.
class FriendRequestNotification {
public:
    /// Posted with the new friend's user object; its "tableRowID" is the id of the friendship.
    static constexpr char kFriendAdded[] = "NotifupdateBrimstallList";

    static FriendRequestNotification* getSharedInstance();
    FriendRequestNotification();

    /// Takes a dictionary of "senderID" and "message". Both come from outside.
    void showAddFriendTopNotification(const engine::Dictionary* push);

private:
    static void showFriendRequest(const engine::Dictionary& push, engine::Scene& scene);
    static void showChallenge(const engine::Dictionary& push, engine::Scene& scene);
    void addFriend(const std::string& friendObjectId);
    void getAddedFriendDetails(const std::string& rowId);

    engine::Lifetime lifetime;
};
