/*
 * Plays the prize wheel through its buttons in game time and checks what it pays. A test signs in
 * with a known stock, opens the wheel, taps SPIN and lets the wheel turn. Either the label and
 * icon under the pointer tell which prize to expect, or the test relies on a new player's first
 * spin, which pays 50 coins. The expected stock is worked out alongside and compared with the
 * account at the end.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "App/Counters.h"
#include "App/Resources.h"
#include "Menus/MainMenuScene.h"
#include "Popups/PackPopups.h"
#include "Store/SpinWheel.h"
#include "Store/Wheel/WheelPrizes.h"
#include "engine/core/Strings.h"
#include "tests/game/store/StoreTest.h"

using namespace engine;

namespace {

// A sector is 360 / 16 = 22.5 degrees wide, so half of one is pi / 16, about 0.196 rad.
constexpr int kPrizeCount = 16;
constexpr float kSpinSeconds = 15.1f;

class WheelTest : public StoreTest {
protected:
    void openWheel(TestBackend::Fields fields = {}) {
        signInWithStock(std::move(fields));
        game.open(SpinWheel::createScene());
    }

    /// The icon or amount that lies within half a sector of the line from the hub up to the pointer.
    template <class T>
    T* underPointer() {
        const Sprite* wheel = game.findPicture("spin_wheel_spin.png");
        // World space takes in how far the wheel has turned, which the children's own positions do
        // not show.
        const Vec2 hub = wheel->toWorldSpace(wheel->centre());
        for (Node* child : wheel->children()) {
            const Vec2 way = wheel->toWorldSpace(child->position()) - hub;
            // With x given first, atan2 measures from straight up and not from the right. An
            // offset of (19, 100) gives 0.188 and lies in the sector; (20, 100) gives 0.197 and is
            // past its edge.
            const bool isAbove = std::abs(std::atan2(way.x, way.y)) < M_PI / kPrizeCount;
            if (T* match = dynamic_cast<T*>(child); match && isAbove) return match;
        }
        return nullptr;
    }
};

// The backend draws; a new player's first two spins can only win 50 coins, and then others come in.
TEST_F(WheelTest, ThePrizeThatTheBackendDrewIsCreditedAndStopsUnderThePointer) {
    constexpr int kSpins = 12;
    const std::map<std::string, std::pair<const char*, const char*>> byIcon{
        {"icon_coin_spin.png", {keys::kCoins, "Coins"}},
        {"icon_cash_spin.png", {keys::kCash, "Cash"}},
        {"icon_powder_spin.png", {keys::kPowder, "Powder"}},
        {"icon_bullseye_spin.png", {keys::kBullseye, "Bullseye"}}};
    openWheel({{keys::kSpins, kSpins}});
    Stock stock = kStartingStock;
    stock[keys::kSpins] = kSpins;
    std::set<std::string> won;
    for (int spin = 1; spin <= kSpins; ++spin) {
        SCOPED_TRACE(spin);
        const std::string coinsShown = shownOn("count_coins.png");
        ASSERT_TRUE(game.tapText("SPIN"));
        // A spin is used up whatever it wins, so it is taken off before the prize is known.
        --stock[keys::kSpins];
        game.run(kSpinSeconds - 1);
        EXPECT_EQ(shownOn("count_coins.png"), coinsShown) << "shown only when the wheel stops";
        // 14.1 s and 1.5 s make 15.6 s, half a second past the length of a turn.
        game.run(1.5f);

        const Label* label = underPointer<Label>();
        const Sprite* icon = underPointer<Sprite>();
        ASSERT_TRUE(label && icon);
        won.insert(label->text());
        if (spin <= 2) {
            EXPECT_EQ(label->text(), "50");
        }
        // A mystery striker has no amount to add, so the expected stock changes by the spin alone.
        if (label->text() == "?") {
            EXPECT_TRUE(game.shows("You won Mystery striker!"));
            continue;
        }
        const auto [key, name] = byIcon.at(icon->texture()->name());
        stock[key] += parseInt(label->text());
        EXPECT_TRUE(game.shows(format("You have won %s %s!", label->text().c_str(), name)));
        EXPECT_EQ(shownOn("count_coins.png"), std::to_string(stock[keys::kCoins]));
        EXPECT_EQ(shownOn("count_cash.png"), std::to_string(stock[keys::kCash]));
        EXPECT_EQ(shownOn("spin_count_spin.png"), std::to_string(stock[keys::kSpins]));
    }
    // The first two spins both give 50, so at least one of the other ten has to show another
    // label.
    EXPECT_GT(won.size(), 1U);
    back();
    expectStock(stock);
}

TEST_F(WheelTest, WithoutSpinsItRefusesUntilMoreAreBought) {
    openWheel({{keys::kSpins, 0}});
    ASSERT_TRUE(game.tapText("SPIN"));
    EXPECT_EQ(game.dismissMessage(), "No more spins: You have no more spins left");
    EXPECT_THAT(game.sounds(), testing::Contains(sounds::kWheelTick));

    ASSERT_TRUE(game.tapText("Get More Spins"));
    ASSERT_TRUE(game.tapText("$1.49"));
    ASSERT_TRUE(java.accept(JavaSide::Dialog::Billing));
    back();
    EXPECT_EQ(shownOn("spin_count_spin.png"), "5");

    // While it turns, neither button answers.
    game.sounds().clear();
    // The second tap must not take a second spin: of 5 spins 4 are left, and one prize turns 1000
    // coins into 1050.
    game.tapText("SPIN");
    game.tapText("SPIN");
    game.tapText("Get More Spins");
    EXPECT_EQ(game.find<BuySpinWheelScene>(), nullptr);
    game.run(kSpinSeconds + 1);
    expectStock({{keys::kSpins, 4}, {keys::kCoins, 1050}});
    // 104 sectors pass; a tick waits for the next frame, so a few fewer sound.
    EXPECT_THAT(std::ranges::count(game.sounds(), sounds::kWheelTick),
                testing::AllOf(testing::Gt(85), testing::Le(105)));
    EXPECT_EQ(game.sounds().back(), sounds::kItemUsed);
}

TEST_F(WheelTest, LeavingWhileItTurnsStillPaysThePrizeOnce) {
    const std::function<void()> waysOut[] = {
        [this] {
            back();
            EXPECT_NE(game.find<MainMenuScene>(), nullptr);
            // Only 3 s of the turn have passed, yet the menu has to show the prize already.
            EXPECT_EQ(shownOn("count_coins.png"), "1050");
        },
        [this] { enterStore(); },
        [this] { relaunch(); },
    };
    for (const auto& leave : waysOut) {
        openWheel();
        ASSERT_TRUE(game.tapText("SPIN"));
        game.run(3);
        leave();
        // Runs on for a whole turn, so that a second payment would have time to come and make 1100
        // coins instead of 1050.
        game.run(kSpinSeconds);
        Stock stock = kStartingStock;
        --stock[keys::kSpins];
        stock[keys::kCoins] += 50;
        expectStock(stock);
    }
}

}  // namespace
