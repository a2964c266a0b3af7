/*
 * Asks the relay for a random room, with a 20-second search, and falls back on a match against the
 * computer. Whether the client is in a room decides how it lets go of the relay: it leaves a
 * joined room, and otherwise drops the connection.
 */
#include "Online/PlayerSelectionScene.h"

#include "App/Commons.h"
#include "App/Counters.h"
#include "App/Keys.h"
#include "NetworkLogic/NetworkLogic.h"
#include "Online/Waiting/InventedOpponent.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

constexpr float kSearchSeconds = 20;

}  // namespace

Scene* PlayerSelectionScene::createScene() {
    return tagged(makeSceneWith<PlayerSelectionScene>());
}

PlayerSelectionScene::PlayerSelectionScene() : WaitingScene(kSearchSeconds, true) {}

void PlayerSelectionScene::onEnter() {
    Commons::dropHeldPopups();
    log("Current state of the server in user selection is %i", static_cast<int>(networkLogic->getState()));
    WaitingScene::onEnter();
}

void PlayerSelectionScene::requestRoom() {
    networkLogic->opJoinRandomRoom(roomId);
}

void PlayerSelectionScene::noOpponentFound() {
    log("PlayerSelectionScene::noOpponentFound");
    presentOpponent(inventOpponent(counters::get(keys::kXp)), true);
    if (networkLogic->getState() == State::InRoom) {
        log("room joined and left request send");
        networkLogic->leaveRoom();
    } else {
        // A join under way must not end with us seated opposite somebody who waits for us.
        log("room not joined but connected so disconnect call sent");
        networkLogic->hangUp();
    }
    // Reached from both branches without waiting for the relay's answer, so a slow leave does not
    // hold up the computer match.
    scheduleMatch(GameType::Bot);
}

// Once the search has been given up, an error is only logged, so it cannot pull the player out of
// the computer match.
void PlayerSelectionScene::onConnectionErrorFromServer(int errorCode) {
    log("PlayerSelectionScene::onConnectionErrorFromServer, errorCode: %d", errorCode);
    // The computer opponent needs no relay.
    if (!givenUp) returnToMenu();
}
