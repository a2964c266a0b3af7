#pragma once

/// How NetworkLogic reports to the screen on display. Creating a room and joining a random one are reported
/// only through its state.
class NetworkLogicDelegate {
public:
    virtual ~NetworkLogicDelegate() = default;

    virtual void onSuccessfullyConnetionWithServer() {}
    /// Never called.
    virtual void onSuccessfullyRoomCreation() {}
    /// Never called.
    virtual void onSuccessfullyRandomRoomJoining() {}
    /// These two answer a join by name, and a rejoin.
    virtual void onErrorInRoomJoining(int /*errorCode*/) {}
    virtual void onSuccessfullyRoomJoining() {}
    /// onDisconnectionFromServer() follows.
    virtual void onSuccessfullyLeftRoom() {}
    virtual void onDisconnectionFromServer() {}
    /// For a while or for good; NetworkLogic::opponentPresence() tells which.
    virtual void otherPlayerLeftRoom() {}
    /// The connection could not be made, or has broken. This also ends a leave or a rejoin under way.
    virtual void onConnectionErrorFromServer(int /*errorCode*/) {}
};
