#pragma once

/// The values are stored in the settings.
enum class GameType {
    /// Against the computer opponent, shown as an online player.
    Bot = 1,
    Online = 2,
    Timed = 3,
    Tutorial = 4,
};

/// The kind of the match that is being set up or played.
GameType storedGameType();
void storeGameType(GameType type);
