#pragma once

#include "Online/Waiting/WaitingScene.h"

/// Looks for a player of a similar level in the chosen room. When nobody comes, or stays, the computer
/// opponent steps in, shown like any other player.
class PlayerSelectionScene : public WaitingScene {
public:
    static engine::Scene* createScene();

    PlayerSelectionScene();

private:
    void requestRoom() override;
    void noOpponentFound() override;

    void onEnter() override;
    void otherPlayerLeftRoom() override { giveUp(); }
    void onConnectionErrorFromServer(int errorCode) override;
};
