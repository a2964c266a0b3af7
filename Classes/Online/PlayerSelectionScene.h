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
    /// Until both have introduced themselves, there is time to look further.
    void otherPlayerLeftRoom() override { isAgreed() ? giveUp() : searchAgain(); }
    void onConnectionErrorFromServer(int errorCode) override;
};
