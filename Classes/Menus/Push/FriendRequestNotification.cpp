/*
 * Routes each push to a pop-up by its text and runs the requests that follow an accepted friend.
 * Acceptance comes back as a kAddFriend notification, which leads to a POST of a friendship row;
 * the id of the created row leads to a second request for the friend's details, and these are
 * posted as kFriendAdded. A challenge leaves this class once its pop-up is made. The constructor
 * registers the observer, so the instance must exist before a kAddFriend is posted.
 */
#include "Menus/Push/FriendRequestNotification.h"

#include "App/ActivityIndicatorLayer.h"
#include "App/Commons.h"
#include "App/JsonConverter.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/SHUtils.h"
#include "App/SceneTags.h"
#include "Menus/Push/ChallengeRequestTopNotifLayer.h"
#include "Menus/Push/FriendRequestTopNotifLayer.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Service.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

// Refers to a user by id in the backend's pointer format, so the row links to the user instead of
// copying the data.
Dictionary* userPointer(const std::string& objectId) {
    return json::object({{"__type", "Pointer"}, {"className", "_User"}, {keys::kObjectId, objectId}});
}

}  // namespace

FriendRequestNotification* FriendRequestNotification::getSharedInstance() {
    return &service<FriendRequestNotification>();
}

void FriendRequestNotification::initialization() {
    // The cast gives null for a posted object that is not a dictionary.
    notifications().addObserver(FriendRequestTopNotifLayer::kAddFriend, lifetime, [this](Ref* push) {
        addFriendTopNotifButtonNotif(dynamic_cast<Dictionary*>(push));
    });
}

void FriendRequestNotification::showAddFriendTopNotification(const Dictionary* push) {
    Scene* scene = director().runningScene();
    // Without a running scene the push is dropped, not kept for later.
    if (!push || !scene) return;
    log("Key...%s", kSenderKey);
    log("Value...%s", push->text(kSenderKey).c_str());
    if (isFriendRequest(push->text(kMessageKey))) {
        showFriendRequest(*push, *scene);
    } else {
        showChallenge(*push, *scene);
    }
}

void FriendRequestNotification::showFriendRequest(const Dictionary& push, Scene& scene) {
    PushPopup* popup = FriendRequestTopNotifLayer::createWithParam(push);
    // Held before it goes on the scene: only a pop-up that Commons holds is detached in onExit and
    // so survives a scene change.
    popup->hold();
    scene.addChild(popup, Commons::kPushPopupZOrder);
}

void FriendRequestNotification::showChallenge(const Dictionary& push, Scene& scene) {
    log("challange notifi");
    const std::optional<Challenge> challenge = parseChallenge(push.text(kMessageKey));
    // The room number comes from another device, so it is looked up, not trusted as an index. A
    // null room covers both a text that did not parse and an unknown room.
    const Room* room = challenge ? RoomTable::find(challenge->roomID) : nullptr;
    if (!room) return log("dropped a challenge that is incomplete or names no room");
    log("newMessage %s, roomID %i, requestID %i", challenge->newMessage.c_str(), challenge->roomID,
        challenge->requestID);
    // Returns before a pop-up is made, so this challenge is lost. The tag tested further down
    // differs: there the pop-up is already held and merely stays off this scene.
    if (scene.tag() == scenetag::kDropsChallenges) return;

    PushPopup* popup =
        ChallengeRequestTopNotifLayer::createWithParam(push.text(kSenderKey), *challenge, *room);
    popup->hold();
    if (scene.tag() == scenetag::kHoldsChallenges) return log("tag is %i", scene.tag());
    log("added to scene");
    scene.addChild(popup, Commons::kPushPopupZOrder);
}

void FriendRequestNotification::addFriendTopNotifButtonNotif(const Dictionary* push) {
    log("notification action called");
    addFriend(json::textField(push, kSenderKey));
}

void FriendRequestNotification::addFriend(const std::string& friendObjectId) {
    // The backend would store a friendship with nobody.
    if (friendObjectId.empty() || !SHUtils::isCurrentUserLogedin()) return;

    const Dictionary* row = json::object({{"user_id", userPointer(SHUtils::getCurrentUserObjID())},
                                          {"friend_id", userPointer(friendObjectId)}});
    // The backend stores a friendship only for the player whose session this is.
    HttpRequest request =
        SHUtils::httpPostObject(SHUtils::backendUrl("/classes/Friends"), JsonConverter::strFrom(row),
                                SHUtils::SESSION_TOKEN + settings().getString(keys::kSessionToken));
    SHUtils::sendWithBusyIndicator(
        SHUtils::tagged("AddFriend", std::move(request)), lifetime,
        [this](const HttpResponse* response) { onHttpRequestAddFriendCompleted(response); });
}

void FriendRequestNotification::onHttpRequestAddFriendCompleted(const HttpResponse* response) {
    // The code is read only after the network check has passed. Any answer but "created" ends the
    // chain, as there is no new row to fetch.
    if (SHUtils::reportNetworkError(response) || response->code != status::kCreated) return;
    getAddedFriendDetails(SHUtils::parseJsonResponse(response)->text(keys::kObjectId));
}

void FriendRequestNotification::getAddedFriendDetails(const std::string& rowId) {
    // A stored row holds just a pointer to the friend; the include parameter makes the backend put
    // the whole user object in its place.
    const std::string url =
        SHUtils::backendUrl("/classes/Friends/" + SHUtils::escapePathSegment(rowId) + "?include=friend_id");
    http().send(SHUtils::tagged("getFriendDeatils", SHUtils::httpGetObject(url)), lifetime,
                onHttpRequestgetAddedFriendDetailsCompleted);
}

void FriendRequestNotification::onHttpRequestgetAddedFriendDetailsCompleted(const HttpResponse* response) {
    // Comes before the checks so that a failed answer stops the indicator too.
    ActivityIndicatorLayer::getInstance()->stopActivity();
    if (SHUtils::reportNetworkError(response) || response->code != status::kOk) return;
    const Dictionary* row = SHUtils::parseJsonResponse(response);
    Dictionary* newFriend = json::objectField(row, "friend_id");
    if (!newFriend) return;
    // Listeners receive the user object alone, and its own id names the user. The id of the
    // friendship would be lost unless it were added here.
    newFriend->setText("tableRowID", row->text(keys::kObjectId));
    notifications().post(kFriendAdded, newFriend);
}
