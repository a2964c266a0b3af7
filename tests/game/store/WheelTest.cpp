#include <algorithm>
#include <cmath>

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

constexpr int kPrizeCount = 16;
constexpr float kSpinSeconds = 15.1f;

std::string counterKey(int number) {
    return format("prize%iCurrCount", number);
}

class WheelTest : public StoreTest {
protected:
    WheelTest() {
        signInWithStock();
        game.open(SpinWheel::createScene());
    }

    /// Leaves only this prize in the next draw.
    static void rig(int number) {
        for (int n = 1; n <= kPrizeCount; ++n) {
            settings().setDouble(counterKey(n), n == number ? 5000 : -5);
        }
    }

    /// The icon or amount that lies within half a sector of the line from the hub up to the pointer.
    template <class T>
    T* underPointer() {
        const Sprite* wheel = game.findPicture("spin_wheel_spin.png");
        const Vec2 hub = wheel->toWorldSpace(wheel->centre());
        for (Node* child : wheel->children()) {
            const Vec2 way = wheel->toWorldSpace(child->position()) - hub;
            const bool isAbove = std::abs(std::atan2(way.x, way.y)) < M_PI / kPrizeCount;
            if (T* match = dynamic_cast<T*>(child); match && isAbove) return match;
        }
        return nullptr;
    }
};

TEST_F(WheelTest, EveryPrizeIsCreditedAsDrawnAndStopsUnderThePointer) {
    struct Prize {
        const char* key;
        int amount;
    };
    const Prize prizes[kPrizeCount] = {
        {keys::kBullseye, 1}, {keys::kCoins, 20000}, {keys::kPowder, 5},     {nullptr, 0},
        {keys::kCoins, 1000}, {keys::kCoins, 300},   {keys::kCoins, 100000}, {keys::kCoins, 50},
        {keys::kCoins, 750},  {keys::kBullseye, 10}, {keys::kPowder, 1},     {keys::kCoins, 500},
        {keys::kCoins, 250},  {keys::kCash, 100},    {keys::kCoins, 10000},  {keys::kCash, 500}};
    const std::map<std::string, std::pair<const char*, const char*>> nameAndIcon{
        {keys::kCoins, {"Coins", "icon_coin_spin.png"}},
        {keys::kCash, {"Cash", "icon_cash_spin.png"}},
        {keys::kPowder, {"Powder", "icon_powder_spin.png"}},
        {keys::kBullseye, {"Bullseye", "icon_bullseye_spin.png"}}};

    Stock stock = kStartingStock;
    stock[keys::kSpins] = counters::set(keys::kSpins, kPrizeCount);
    for (int number = 1; number <= kPrizeCount; ++number) {
        SCOPED_TRACE(number);
        const auto [key, amount] = prizes[number - 1];
        rig(number);
        const std::string coinsShown = shownOn("count_coins.png");
        ASSERT_TRUE(game.tapText("SPIN"));
        --stock[keys::kSpins];
        if (key) stock[key] += amount;
        // Credited as it is drawn, and shown when the wheel stops.
        game.run(kSpinSeconds - 1);
        expectStock(stock);
        EXPECT_EQ(shownOn("count_coins.png"), coinsShown);
        game.run(1.5f);

        const Label* label = underPointer<Label>();
        const Sprite* icon = underPointer<Sprite>();
        ASSERT_TRUE(label && icon);
        if (key) {
            EXPECT_EQ(label->text(), std::to_string(amount));
            EXPECT_EQ(icon->texture()->name(), nameAndIcon.at(key).second);
            EXPECT_TRUE(game.shows(format("You have won %i %s!", amount, nameAndIcon.at(key).first)));
        } else {
            EXPECT_EQ(label->text(), "?");
            EXPECT_TRUE(game.shows("You won Mystery striker!"));
        }
        EXPECT_EQ(shownOn("count_coins.png"), std::to_string(stock[keys::kCoins]));
        EXPECT_EQ(shownOn("count_cash.png"), std::to_string(stock[keys::kCash]));
        EXPECT_EQ(shownOn("spin_count_spin.png"), std::to_string(stock[keys::kSpins]));
    }
    back();
    expectStock(stock);
    expectOwned("0,31");
}

TEST_F(WheelTest, WithoutSpinsItRefusesUntilMoreAreBought) {
    counters::set(keys::kSpins, 0);
    ASSERT_TRUE(game.tapText("SPIN"));
    EXPECT_EQ(game.dismissMessage(), "No more spins: You have no more spins left");
    EXPECT_THAT(game.sounds(), testing::Contains(sounds::kWheelTick));
    EXPECT_EQ(settings().getDouble(counterKey(1)), 0);

    ASSERT_TRUE(game.tapText("Get More Spins"));
    ASSERT_TRUE(game.tapText("$1.49"));
    ASSERT_TRUE(java.accept(JavaSide::Dialog::Billing));
    back();
    EXPECT_EQ(shownOn("spin_count_spin.png"), "5");

    // While it turns, neither button answers.
    game.sounds().clear();
    game.tapText("SPIN");
    game.tapText("SPIN");
    game.tapText("Get More Spins");
    EXPECT_EQ(game.find<BuySpinWheelScene>(), nullptr);
    game.run(kSpinSeconds);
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
            EXPECT_EQ(shownOn("count_coins.png"), "1050");
        },
        [this] { enterStore(); },
        [this] { relaunch(); },
    };
    Stock stock = kStartingStock;
    for (const auto& leave : waysOut) {
        game.open(SpinWheel::createScene());
        rig(8);
        ASSERT_TRUE(game.tapText("SPIN"));
        game.run(3);
        leave();
        game.run(kSpinSeconds);
        --stock[keys::kSpins];
        stock[keys::kCoins] += 50;
        expectStock(stock);
    }
}

using WheelDrawTest = GameTest;

TEST_F(WheelDrawTest, NoPrizeComesBeforeItsThresholdAndNoneIsStarved) {
    constexpr int kThresholds[kPrizeCount] = {4, 500, 8, 2000, 10, 4,    2000, 1,
                                              8, 100, 4, 5,    3,  1000, 100,  2000};
    constexpr int kSpins = 10000;
    std::array<int, kPrizeCount> lastWin{};
    std::array<int, kPrizeCount> shortestWait;
    shortestWait.fill(kSpins);

    for (int spin = 1; spin <= kSpins; ++spin) {
        if (spin == 1500) game.restart();
        wheel::initCounters();
        wheel::updateSpinCount();
        const SpinWheelItem& prize = wheel::findProbabilityandSelectNumber();
        const int index = prize.number - 1;
        if (spin == 1500) {
            EXPECT_EQ(settings().getDouble(counterKey(4)), spin) << "the counts outlast a restart";
        }
        shortestWait[index] = std::min(shortestWait[index], spin - std::exchange(lastWin[index], spin));

        const float offCentre = wheel::turnTo(prize) + 2160 + 22.5f * static_cast<float>(prize.number);
        ASSERT_LE(std::abs(offCentre), 7);
    }
    for (int index = 0; index < kPrizeCount; ++index) {
        const int threshold = kThresholds[index];
        EXPECT_GE(shortestWait[index], threshold) << "prize " << index + 1;
        // A frequent prize is sure to be drawn, some time, at its first chance.
        EXPECT_LE(shortestWait[index], threshold + (threshold > 10 ? 20 : 0)) << "prize " << index + 1;
    }
}

}  // namespace
