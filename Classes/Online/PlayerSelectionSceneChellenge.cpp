#include "Online/PlayerSelectionSceneChellenge.h"

#include "App/Keys.h"
#include "NetworkLogic/NetworkLogic.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

using namespace engine;

namespace {

constexpr float kSearchSeconds = 30;

}  // namespace

Scene* PlayerSelectionSceneChellenge::createScene() {
    return tagged(makeSceneWith<PlayerSelectionSceneChellenge>());
}

PlayerSelectionSceneChellenge::PlayerSelectionSceneChellenge()
    : WaitingScene(kSearchSeconds, false), roomUniqueId(settings().getString(keys::kRoomUniqueId)) {
    log("room unique id at start is %s", roomUniqueId.c_str());
}

void PlayerSelectionSceneChellenge::requestRoom() {
    log("room id will be %s", roomUniqueId.c_str());
    networkLogic->opJoinRoom(roomUniqueId);
}

void PlayerSelectionSceneChellenge::noOpponentFound() {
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
