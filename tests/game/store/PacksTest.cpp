/*
 * Buys packs in the store and checks that each raises the right count by the right amount, both in
 * the settings and on the backend. A tap on a price opens the platform's billing dialog, which the
 * test accepts or cancels, and the answer reaches the game through InAppController. Later tests
 * let the answer come late, repeat it, kill the game around it or name a product that is not sold.
 * After a restart they wait until RecordSync is idle, because the backend is compared as well.
 */
#include <climits>
#include <filesystem>
#include <functional>

#include "App/Counters.h"
#include "App/InAppController.h"
#include "App/RecordSync.h"
#include "App/Resources.h"
#include "Menus/MainMenuScene.h"
#include "Popups/PackPopups.h"
#include "tests/game/store/StoreTest.h"

using namespace engine;
using testing::Contains;
namespace fs = std::filesystem;

namespace {

constexpr auto kBilling = JavaSide::Dialog::Billing;

class PacksTest : public StoreTest {
protected:
    PacksTest() { signInWithStock(); }
};

TEST_F(PacksTest, EveryPackRaisesItsOwnCountOnce) {
    struct Offer {
        const char* price;
        int amount;
    };
    // One screen of packs. The path holds the pictures to tap from the store, and a product id is
    // the prefix followed by the amount, as in cash_10. The plate names the counter on which the
    // new count must show.
    struct Shelf {
        std::vector<const char*> path;
        std::string prefix;
        const char* key;
        const char* plate;
        const char* event;
        /// The picture that celebrates the purchase; null for the banner.
        const char* reward;
        std::vector<Offer> offers;
    };
    // clang-format off
    const Shelf shelves[] = {
        {{"btn_cash.png"}, "cash_", keys::kCash, "count_cash.png", " Cash Purchased", "cash_large.png",
         {{"$1.49", 10}, {"$3.99", 25}, {"$7.99", 55}, {"$14.99", 125}, {"$39.99", 400}, {"$79.99", 800}}},
        {{"btn_coin.png"}, "coins_", keys::kCoins, "count_coins.png", " Coins Purchased", "coin_large.png",
         {{"$1.49", 12500}, {"$3.99", 32500}, {"$7.99", 140000}, {"$14.99", 320000}, {"$39.99", 500000},
          {"$79.99", 1250000}}},
        {{"btn_Item.png", "btn_bullseye.png"}, "be_", keys::kBullseye, "bullseye_count.png",
         " Bulls eye Purchased", nullptr, {{"$0.99", 5}, {"$1.49", 10}}},
        {{"btn_Item.png", "btn_powder.png"}, "pw_", keys::kPowder, "powder_count.png",
         " Powders Purchased", nullptr, {{"$0.99", 5}, {"$1.49", 10}}},
        {{"btn_luckywheel_store.png"}, "lw_", keys::kSpins, "spin_count.png",
         " Spins Purchased", nullptr, {{"$1.49", 5}, {"$2.49", 10}}},
    };
    // clang-format on

    Stock stock = kStartingStock;
    enterStore();
    for (const Shelf& shelf : shelves) {
        SCOPED_TRACE(shelf.prefix);
        for (const char* entry : shelf.path) {
            go({entry});
        }
        for (const Offer& offer : shelf.offers) {
            ASSERT_TRUE(game.tapText(offer.price));
            EXPECT_EQ(java.subject(kBilling), shelf.prefix + std::to_string(offer.amount));
            ASSERT_TRUE(java.accept(kBilling));
            // The expected stock runs on over all shelves and is compared as a whole after each,
            // so a pack credited to the wrong count shows up.
            stock[shelf.key] += offer.amount;
            EXPECT_EQ(shownOn(shelf.plate), std::to_string(stock[shelf.key]));
            EXPECT_EQ(java.events().back(), std::to_string(offer.amount) + shelf.event);
        }
        // Emptied after the shelf's last purchase, so the purchase sound found below was played in
        // the second that follows and not for an earlier shelf.
        game.sounds().clear();
        game.run(1);
        EXPECT_THAT(game.sounds(), Contains(sounds::kPurchase));
        EXPECT_TRUE(shelf.reward ? game.findPicture(shelf.reward) != nullptr : game.shows("Item purchased"));
        expectStock(stock);
        // One press of back for each screen entered, so that the next path starts from the store
        // again.
        for (std::size_t i = 0; i < shelf.path.size(); ++i) {
            back();
        }
    }

    EXPECT_EQ(game.find<StorePopup>(), nullptr);
    // The six coin packs add up to 2,255,000 on top of 1,000, and the six cash packs to 1,415 on
    // top of 30.
    EXPECT_EQ(shownOn("count_coins.png"), "2256000");
    EXPECT_EQ(shownOn("count_cash.png"), "1445");
    back();
    EXPECT_NE(game.find<MainMenuScene>(), nullptr);
    EXPECT_EQ(shownOn("count_coins.png"), "2256000");
}

TEST_F(PacksTest, ACancelledPurchaseChangesNothingAndFreesTheScreen) {
    enterStore({"btn_cash.png"});
    ASSERT_TRUE(game.tapText("$7.99"));
    back();
    ASSERT_NE(game.find<CashScene>(), nullptr) << "the popup must wait for the answer";

    ASSERT_TRUE(java.cancel(kBilling));
    game.run(1);
    expectStock(kStartingStock);
    EXPECT_EQ(game.findPicture("cash_large.png"), nullptr);
    // The same press that did nothing during the purchase now closes the screen, so the cancelled
    // purchase no longer holds it.
    back();
    EXPECT_EQ(game.find<CashScene>(), nullptr);
}

TEST_F(PacksTest, ALateAnswerIsCreditedToItsOwnCountOnWhateverScreen) {
    Stock stock = kStartingStock;
    enterStore({"btn_coin.png"});
    ASSERT_TRUE(game.tapText("$1.49"));
    // The cash screen also sells a pack at $1.49. The answer must be credited by the product that
    // was bought, coins, and not by the screen it meets, and that screen must not celebrate it.
    enterStore({"btn_cash.png"});
    ASSERT_TRUE(java.accept(kBilling));
    game.run(1);
    stock[keys::kCoins] += 12500;
    expectStock(stock);
    EXPECT_EQ(game.findPicture("cash_large.png"), nullptr);

    ASSERT_TRUE(game.tapText("$1.49"));
    game.open(MainMenuScene::createScene());
    ASSERT_TRUE(java.accept(kBilling));
    stock[keys::kCash] += 10;
    expectStock(stock);
    // The counter in the main menu has to follow as well: 30 and 10 make 40.
    EXPECT_EQ(shownOn("count_cash.png"), "40");
}

// The platform keeps a purchase until the game has it in its file, and hands it over again at each start.
TEST_F(PacksTest, APackGrantedAsTheGameDiesComesOnceAtItsNextStart) {
    const struct {
        const char* when;
        std::function<void()> grant;
    } cases[] = {
        {"in the frame that credits it",
         [this] {
             // Has to come before the purchase is accepted, so that the game dies after the credit
             // but before its save.
             game.dieBeforeSaving();
             ASSERT_TRUE(java.accept(kBilling));
         }},
        {"later",
         [this] {
             ASSERT_TRUE(java.accept(kBilling));
             game.run(1);
         }},
    };
    Stock stock = kStartingStock;
    for (const auto& [when, grant] : cases) {
        SCOPED_TRACE(when);
        enterStore({"btn_cash.png"});
        ASSERT_TRUE(game.tapText("$1.49"));
        grant();
        // One pack is bought in each case, so the cash must be 40 after the first and 50 after the
        // second, however often the game starts.
        stock[keys::kCash] += 10;
        // The first start follows a kill and may still have to take over the purchase. The second
        // follows an orderly end and must not credit it again.
        for (bool killed : {true, false}) {
            killed ? relaunchAfterKill() : relaunch();
            game.run(1);
            ASSERT_TRUE(game.runUntil([] { return RecordSync::instance().isIdle(); }, 10));
            expectStock(stock);
        }
        // The file of kept purchases must be gone, or the platform would hand the pack over at the
        // next start too.
        EXPECT_FALSE(fs::exists(java.dataFolder() + "/profiles/default/purchases"));
    }
}

// As when the game was killed after its save, before the platform heard that it was consumed.
TEST_F(PacksTest, APurchaseHandedOverAgainCountsOnce) {
    enterStore({"btn_cash.png"});
    ASSERT_TRUE(game.tapText("$1.49"));
    ASSERT_TRUE(java.accept(kBilling));
    game.step();
    // The receipt tells one purchase from another. It is handed in again in the same run and once
    // more after a kill, and the cash must still be 40.
    const std::string receipt = InAppController::sharedInstence()->receiptFor("cash_10");
    ASSERT_FALSE(receipt.empty());
    InAppController::sharedInstence()->onInAppResponse(true, receipt, "cash_10");
    game.step();
    // After the kill the game can know the repeated receipt only from what it had stored, no
    // longer from memory.
    relaunchAfterKill();
    InAppController::sharedInstence()->onInAppResponse(true, receipt, "cash_10");
    game.step();
    ASSERT_TRUE(game.runUntil([] { return RecordSync::instance().isIdle(); }, 10));
    Stock stock = kStartingStock;
    stock[keys::kCash] += 10;
    expectStock(stock);
}

TEST_F(PacksTest, AProductThatIsNotSoldCreditsNothing) {
    enterStore({"btn_cash.png"});
    // The id must match an offer exactly: cash_11 is no amount on sale, cash_010 writes 10
    // differently, cash_10_1 has a tail, and coins_10 joins an amount of cash to the prefix for
    // coins.
    for (const char* id : {"", "cash", "cash_", "cash_11", "cash_-10", "cash_010", "cash_10_1", "coins_10"}) {
        InAppController::sharedInstence()->onInAppResponse(true, "", id);
    }
    expectStock(kStartingStock);
}

TEST_F(PacksTest, ACreditStartsFromTheStoredBalanceAndNeverOverflowsIt) {
    enterStore({"btn_coin.png"});
    // The balance changes while the screen is already open, so the credit must add to the stored
    // value: 7 and 12500 make 12507. Five below INT_MAX the sum stops at INT_MAX instead of
    // wrapping to a negative number.
    for (const auto& [before, after] : {std::pair{7, 12507}, std::pair{INT_MAX - 5, INT_MAX}}) {
        setRecord({{keys::kCoins, before}});
        ASSERT_TRUE(game.tapText("$1.49"));
        ASSERT_TRUE(java.accept(kBilling));
        expectStock({{keys::kCoins, after}});
    }
}

}  // namespace
