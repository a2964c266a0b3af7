#pragma once

#include <string>

#include "engine/core/Lifetime.h"

namespace engine {
class Dictionary;
class Scene;
struct HttpResponse;
}  // namespace engine

/// Turns incoming pushes into pop-ups, and stores the friendships that the player accepts.
class FriendRequestNotification {
public:
    /// Posted with the new friend's user object; its "tableRowID" is the id of the friendship.
    static constexpr char kFriendAdded[] = "NotifupdateBrimstallList";

    static FriendRequestNotification* getSharedInstance();
    FriendRequestNotification() { initialization(); }

    /// The keys of a push: the sender's user id, and the text that the sender's device sent.
    static constexpr char kSenderKey[] = "senderID";
    static constexpr char kMessageKey[] = "message";

    /// Takes a dictionary of kSenderKey and kMessageKey. Both come from outside.
    void showAddFriendTopNotification(const engine::Dictionary* push);

private:
    void initialization();

    static void showFriendRequest(const engine::Dictionary& push, engine::Scene& scene);
    static void showChallenge(const engine::Dictionary& push, engine::Scene& scene);
    void addFriendTopNotifButtonNotif(const engine::Dictionary* push);
    void addFriend(const std::string& friendObjectId);
    void onHttpRequestAddFriendCompleted(const engine::HttpResponse* response);
    void getAddedFriendDetails(const std::string& rowId);
    static void onHttpRequestgetAddedFriendDetailsCompleted(const engine::HttpResponse* response);

    engine::Lifetime lifetime;
};
