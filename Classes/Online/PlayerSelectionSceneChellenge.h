#pragma once

#include "Online/Waiting/WaitingScene.h"

/// Waits for a friend in the relay room that a challenge named. When the friend does not come, or stay, it
/// returns to the main menu.
class PlayerSelectionSceneChellenge : public WaitingScene {
public:
    static engine::Scene* createScene();

    PlayerSelectionSceneChellenge();

private:
    void requestRoom() override;
    void noOpponentFound() override;

    void otherPlayerLeftRoom() override;
    void onSuccessfullyLeftRoom() override;

    std::string roomUniqueId;
};
