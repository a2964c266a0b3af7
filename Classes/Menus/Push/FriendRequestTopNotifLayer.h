#pragma once

#include "Menus/Push/PushPopup.h"
#include "engine/core/Containers.h"

/// Asks whether to add the sender of a push as a friend.
class FriendRequestTopNotifLayer : public PushPopup {
public:
    /// Posted with the push when the player accepts.
    static constexpr char kAddFriend[] = "addFriendButtonTopNotif";

    static FriendRequestTopNotifLayer* createWithParam(const engine::Dictionary& push) {
        return engine::make<FriendRequestTopNotifLayer>(push);
    }
    explicit FriendRequestTopNotifLayer(const engine::Dictionary& push);

private:
    void accept() override;

    engine::RefPtr<engine::Dictionary> notifData;
};
