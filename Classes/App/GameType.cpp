/*
 * Stores the match type as its enum number, so renumbering GameType would change what saved
 * settings mean.
 */
#include "App/GameType.h"

#include "App/Keys.h"
#include "engine/platform/Settings.h"

GameType storedGameType() {
    return static_cast<GameType>(engine::settings().getInt(keys::kGameType));
}

void storeGameType(GameType type) {
    engine::settings().setInt(keys::kGameType, static_cast<int>(type));
}
