#pragma once

#include <functional>
#include <string>

#include "Online/Waiting/WaitingScene.h"

/// Waits for a friend in a relay room: the one that the friend's challenge named, or, without a name, a new
/// one that the relay names, to be told to the friend. When the friend does not come, or stay, it returns to
/// the main menu.
class PlayerSelectionSceneChellenge : public WaitingScene {
public:
    /// Told the name of a room that the relay has named for us.
    using RoomNamed = std::function<void(const std::string&)>;

    static engine::Scene* createScene(RoomNamed roomNamed = {});

    PlayerSelectionSceneChellenge();
    bool init(RoomNamed named);

private:
    void requestRoom() override;
    void seated() override;
    void noOpponentFound() override;

    void otherPlayerLeftRoom() override;
    void onSuccessfullyLeftRoom() override;
    void onErrorInRoomJoining(int errorCode) override;

    std::string roomUniqueId;
    RoomNamed roomNamed;
};
