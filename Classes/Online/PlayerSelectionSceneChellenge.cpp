/*
 * Seats the player in a challenge room, creating one when no name is stored and joining the named
 * one otherwise. The name is read from the settings at construction, and seated() fills it in for
 * a newly created room. Failure ends in the menu, either at once or after the relay confirms the
 * leave.
 */
#include "Online/PlayerSelectionSceneChellenge.h"

#include "App/Keys.h"
#include "NetworkLogic/NetworkLogic.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

using namespace engine;

namespace {

constexpr float kSearchSeconds = 30;

}  // namespace

Scene* PlayerSelectionSceneChellenge::createScene(RoomNamed roomNamed) {
    return tagged(makeSceneWith<PlayerSelectionSceneChellenge>(std::move(roomNamed)));
}

PlayerSelectionSceneChellenge::PlayerSelectionSceneChellenge()
    : WaitingScene(kSearchSeconds, false), roomUniqueId(settings().getString(keys::kRoomUniqueId)) {
    log("room unique id at start is %s", roomUniqueId.c_str());
}

bool PlayerSelectionSceneChellenge::init(RoomNamed named) {
    roomNamed = std::move(named);
    return WaitingScene::init();
}

void PlayerSelectionSceneChellenge::requestRoom() {
    if (roomUniqueId.empty()) return networkLogic->opCreateChallengeRoom();
    log("room id will be %s", roomUniqueId.c_str());
    networkLogic->opJoinRoom(roomUniqueId);
}

void PlayerSelectionSceneChellenge::seated() {
    // A name already known means that we joined by it, so there is nothing to store or announce.
    if (!roomUniqueId.empty()) return;
    roomUniqueId = networkLogic->seatTicket().room;
    settings().setString(keys::kRoomUniqueId, roomUniqueId);
    log("room id is %s", roomUniqueId.c_str());
    // Emptied before it is called, so the callback runs at most once.
    if (roomNamed) std::exchange(roomNamed, {})(roomUniqueId);
}

/// The friend's room has gone, or was never there.
void PlayerSelectionSceneChellenge::onErrorInRoomJoining(int) {
    giveUp();
}

void PlayerSelectionSceneChellenge::noOpponentFound() {
    // In a room, the return to the menu waits for onSuccessfullyLeftRoom().
    if (networkLogic->getState() == State::InRoom) return networkLogic->leaveRoom();
    networkLogic->hangUp();
    returnToMenu();
}

void PlayerSelectionSceneChellenge::otherPlayerLeftRoom() {
    if (opponentFound) giveUp();
}

void PlayerSelectionSceneChellenge::onSuccessfullyLeftRoom() {
    log("left call back to scene");
    returnToMenu();
}
