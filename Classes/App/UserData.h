#pragma once

#include "engine/core/Service.h"

/// Counts the pieces that the local player pockets in the current game.
class UserData {
public:
    static UserData* getInstance() { return &engine::service<UserData>(); }

    int getCurrentUserDisksPottedInGame() const { return disksPottedInGame; }
    void setCurrentUserDisksPottedInGame(int count) { disksPottedInGame = count; }
    void resetCurrentUserDisksPottedInGame() { setCurrentUserDisksPottedInGame(0); }
    void incrementCurrentUserDisksPottedInGame() { ++disksPottedInGame; }

private:
    int disksPottedInGame = 0;
};
