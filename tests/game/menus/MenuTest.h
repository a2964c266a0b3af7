#pragma once

#include "App/Keys.h"
#include "Menus/MainMenuScene.h"
#include "Menus/MasterScene.h"
#include "engine/platform/Settings.h"
#include "tests/driver/DeadEnd.h"
#include "tests/driver/LiveGameTest.h"

/// The game with its backend and its Java side, and the steps that the tests of the menus share.
class MenuTest : public LiveGameTest {
protected:
    /// Long enough for the buttons of the main menu to have slid in.
    static constexpr float kMenuEntrance = 2.1f;

    MenuTest() { config().facebookGraphBaseUrl = graph.url(); }

    template <class Screen>
    bool reaches() {
        return game.runUntil([this] { return game.find<Screen>() != nullptr; }, 5);
    }

    void openMenu() {
        game.open(MainMenuScene::createScene());
        game.run(kMenuEntrance);
    }

    /// With the tutorial done.
    TestBackend::Account openMenuAs(const TestBackend::Fields& fields = {}) {
        TestBackend::Account account = signIn(fields);
        engine::settings().setBool(keys::kPlayTutorial, false);
        openMenu();
        return account;
    }

    /// The portrait of a Facebook account is fetched from here, not from the internet.
    const DeadEnd graph{DeadEnd::Refuses};
};
