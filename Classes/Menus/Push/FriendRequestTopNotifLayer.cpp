/*
 * Shows the push's text with two answers and, on acceptance, posts the push for
 * FriendRequestNotification to act on, sending no request itself.
 */
#include "Menus/Push/FriendRequestTopNotifLayer.h"

#include "App/Commons.h"
#include "Menus/Push/FriendRequestNotification.h"
#include "engine/core/NotificationCenter.h"

// Copies the push, since the answer may come long after the caller's dictionary is gone.
FriendRequestTopNotifLayer::FriendRequestTopNotifLayer(const engine::Dictionary& push)
    : PushPopup({.delay = 0.3f,
                 .acceptTitle = "Add",
                 .acceptPicture = "tab_blue.png",
                 .rejectPicture = "tab_blue.png",
                 .holder = &Commons::friendRequestNotifLayer},
                push.text(FriendRequestNotification::kMessageKey)),
      notifData(push.copy()) {}

void FriendRequestTopNotifLayer::accept() {
    engine::notifications().post(kAddFriend, notifData);
}
