/*
 * Sets the stage for tests that play over the relay: a player with coins is signed in, an empty
 * scene is opened and room 0 is chosen. Derived tests drive the game and read the shared match,
 * network and counter state through the short accessors.
 */
#pragma once

#include "App/Counters.h"
#include "App/GameData.h"
#include "App/GameType.h"
#include "App/Keys.h"
#include "App/RoomTable.h"
#include "App/SceneTags.h"
#include "Menus/MainMenuScene.h"
#include "NetworkLogic/NetworkLogic.h"
#include "engine/platform/Settings.h"
#include "tests/driver/LiveGameTest.h"
#include "tests/driver/TestRelay.h"

/// A signed-in player who has done the tutorial and chosen the cheapest room, and a relay to play over.
class LobbyTest : public LiveGameTest {
protected:
    static constexpr int kCoins = 1000;
    static constexpr int kFee = 50;

    LobbyTest() {
        game.open(engine::make<engine::Scene>());
        engine::settings().setBool(keys::kPlayTutorial, false);
        RoomTable::choose(*RoomTable::find(0));
    }

    static NetworkLogic& logic() { return *NetworkLogic::getInstance(); }
    static GameData& match() { return *GameData::getinstance(); }
    static int coins() { return counters::get(keys::kCoins); }
    static bool inMatch() { return engine::director().runningScene()->subTag == scenetag::kMatchSubTag; }

    bool reachesMatch(GameType type, float seconds) {
        // The stored type is read only after the match has appeared, so an older value cannot pass
        // early.
        return game.runUntil(inMatch, seconds) && storedGameType() == type;
    }
    bool reachesMenu(float seconds) {
        return game.runUntil([this] { return game.find<MainMenuScene>() != nullptr; }, seconds);
    }

    // Member initialisers run before the constructor's body, so the player is signed in before the
    // scene opens.
    TestBackend::Account me = signIn({{keys::kCoins, kCoins}});
    TestRelay network{game};
};
