/*
 * Checks that a cash pack whose purchase was never confirmed is credited once, and only to the
 * account that paid. The helpers turn the game's requests away from the backend for one action, or
 * write to the backend directly to play another device. The tests then relaunch the game or log in
 * again and compare the stock with a sum worked out by hand.
 */
#include "App/Counters.h"
#include "App/InAppController.h"
#include "App/RecordJournal.h"
#include "App/SHUtils.h"
#include "Menus/MainMenuScene.h"
#include "Menus/MasterScene.h"
#include "engine/core/Strings.h"
#include "tests/driver/DeadEnd.h"
#include "tests/driver/WebPage.h"
#include "tests/game/store/StoreTest.h"

using namespace engine;

namespace {

/// The player starts with 30 cash.
class UnconfirmedPurchaseTest : public StoreTest {
protected:
    static void buyTenCash() { InAppController::sharedInstence()->onInAppResponse(true, "", "cash_10"); }

    /// The game's requests go there instead of to the backend.
    void divertedTo(const std::string& url, const std::function<void()>& act) {
        config().backendBaseUrl = url;
        act();
        // Steps the game before the address goes back, so that the requests of the action meet the
        // diversion and not the real backend.
        game.step(2);
        config().backendBaseUrl = backend.url();
    }

    void whileUnreachable(const std::function<void()>& act) {
        // The DeadEnd is a temporary that lives until the whole call ends, so its address holds
        // for the action and the steps after it.
        divertedTo(DeadEnd(DeadEnd::Refuses).url(), act);
    }

    void setOnBackend(int cash) { backend.updateUser(SHUtils::getCurrentUserObjID(), {{keys::kCash, cash}}); }

    /// As the backend takes the oldest pending change, whose answer then gets lost.
    void arrivedUnanswered(int cash) {
        const std::string objectId = SHUtils::getCurrentUserObjID();
        // Needs a change that is still pending; a purchase made while unreachable leaves one.
        const int number = RecordJournal(objectId).pending().front().number;
        // Cash and the change's number go in one write, so the backend has the change as applied
        // while the journal here still holds it as pending.
        backend.asMaster("PUT", "/users/" + objectId,
                         format(R"({"%s": %i, "%s.%s": %i})", keys::kCash, cash, RecordJournal::kAppliedField,
                                RecordJournal::profileId().c_str(), number));
    }

    void awaitMenu() {
        ASSERT_TRUE(game.runUntil([this] { return game.find<MainMenuScene>() != nullptr; }, 5));
    }

    void restoreSession() {
        relaunch();
        awaitMenu();
    }

    void logIn(const TestBackend::Account& account) {
        game.open(MasterScene::createScene());
        game.find<MasterScene>()->onLogin(account.username, account.password);
        awaitMenu();
    }
};

TEST_F(UnconfirmedPurchaseTest, ARestoredSessionHasEachPackExactlyOnce) {
    const struct {
        const char* what;
        std::function<void()> play;
        int cash;
    } cases[] = {
        {"two packs never arrived",
         [this] {
             whileUnreachable(buyTenCash);
             whileUnreachable(buyTenCash);
         },
         50},
        {"another server said yes", [this] { divertedTo(WebPage("<html>").url(), buyTenCash); }, 40},
        {"another device has spent since",
         [this] {
             whileUnreachable(buyTenCash);
             // The pack is added to what the backend holds now: 5 + 10 = 15, not 30 + 10 = 40.
             setOnBackend(5);
         },
         15},
        {"it was spent on a striker that never arrived either",
         [this] {
             whileUnreachable(buyTenCash);
             whileUnreachable([] { counters::spend(keys::kCash, 10); });
         },
         30},
        {"a later write carried it",
         [this] {
             whileUnreachable(buyTenCash);
             counters::spend(keys::kCash, 10);
             game.step(2);
         },
         30},
        {"it was confirmed, and another device has spent since",
         [this] {
             buyTenCash();
             game.step(2);
             setOnBackend(5);
         },
         5},
        {"the game closed before the answers came",
         [] {
             // No step follows, so the relaunch comes before the game has handled an answer: 30 +
             // 10 - 3 = 37.
             buyTenCash();
             counters::spend(keys::kCash, 3);
         },
         37},
        {"of two packs the first arrived, unanswered",
         [this] {
             whileUnreachable(buyTenCash);
             // The backend holds 40 with the first pack marked, so only the second is added: 40 +
             // 10 = 50, where adding both would give 60.
             arrivedUnanswered(40);
             whileUnreachable(buyTenCash);
         },
         50},
    };
    for (const auto& [what, play, cash] : cases) {
        SCOPED_TRACE(what);
        signInWithStock();
        enterStore();
        play();
        // The first launch settles what was pending; the second would show a pack that is credited
        // again.
        for (int launches = 0; launches < 2; ++launches) {
            restoreSession();
            expectStock({{keys::kCash, cash}, {keys::kCoins, 1000}});
        }
    }
}

TEST_F(UnconfirmedPurchaseTest, APackWaitsForTheAccountThatPaid) {
    const TestBackend::Account buyer = signIn({{keys::kCash, 30}});
    enterStore();
    whileUnreachable(buyTenCash);

    logIn(backend.createUser({{keys::kCash, 7}}));
    // 7 + 33 = 40; if the buyer's ten went to this account, it would have 50.
    counters::set(keys::kCash, counters::get(keys::kCash) + 33);
    game.step(2);
    expectStock({{keys::kCash, 40}});

    logIn(buyer);
    EXPECT_EQ(shownOn("count_cash.png"), "40");
    expectStock({{keys::kCash, 40}});
}

}  // namespace
