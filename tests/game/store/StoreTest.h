#pragma once

#include <map>
#include <string>

#include "App/Keys.h"
#include "Store/StoreScene.h"
#include "Widgets/Counter.h"
#include "engine/platform/Settings.h"
#include "tests/driver/LiveGameTest.h"

/// A signed-in player in front of the store's screens.
class StoreTest : public LiveGameTest {
protected:
    using Stock = std::map<std::string, int>;

    /// Every count differs from the others, so that a mix-up shows.
    static inline const Stock kStartingStock{
        {keys::kCoins, 1000}, {keys::kCash, 30}, {keys::kSpins, 7}, {keys::kPowder, 2}, {keys::kBullseye, 3}};

    void signInWithStock(TestBackend::Fields fields = {}) {
        fields.insert(kStartingStock.begin(), kStartingStock.end());
        signIn(fields);
        engine::settings().setBool(keys::kPlayTutorial, false);
    }

    /// Presses the pictures in turn.
    void go(std::initializer_list<const char*> pictures) {
        for (const char* picture : pictures) {
            ASSERT_TRUE(game.tapPicture(picture)) << picture;
        }
    }

    void enterStore(std::initializer_list<const char*> pictures = {}) {
        game.open(StoreScene::createScene());
        go(pictures);
    }

    void back() { go({"btn_back.png"}); }

    /// The number on the topmost counter with this plate.
    std::string shownOn(const char* plate) {
        auto* counter = dynamic_cast<Counter*>(game.findPicture(plate));
        return counter ? counter->label()->text() : "no such counter";
    }

    /// Checks the settings store and the backend.
    void expectStock(const Stock& stock) {
        const JsonView user = record();
        for (const auto& [key, count] : stock) {
            EXPECT_EQ(engine::settings().getInt(key), count) << key;
            EXPECT_EQ(user[key].number(), count) << key << " on the backend";
        }
    }

    void expectOwned(const std::string& strikers) {
        EXPECT_EQ(engine::settings().getString(keys::kUnlockedStrikers), strikers);
        EXPECT_EQ(record()[keys::kUnlockedStrikers].text(), strikers);
    }
};
