/*
 * Buys and selects strikers in the shop and checks button titles, counters, settings and the
 * backend record. The fixture finds a striker's row by its id, scrolls to it and presses its one
 * button, which buys, selects or leads to the wheel depending on the state of that striker. Two
 * tests open the shop over a running match, where the choice has to reach the board and the shop
 * has to close with the turn. The last tests check the catalogue and the stat bars without the
 * store.
 */
#include "App/Counters.h"
#include "App/StrikerCatalogue.h"
#include "Popups/StrikerSelectionScene.h"
#include "Popups/Strikers/StrikerRowView.h"
#include "Store/SpinWheel.h"
#include "Widgets/StatBars.h"
#include "engine/physics/PhysicsBody.h"
#include "tests/driver/MatchSetup.h"
#include "tests/driver/ScriptedPlayer.h"
#include "tests/game/store/StoreTest.h"

using namespace engine;
using testing::ElementsAre;

namespace {

// Rows of the two tables.
constexpr int kMaple = 1;       // 150 coins
constexpr int kTerracotta = 2;  // 400 coins
constexpr int kJade = 3;        // 1000 coins, from level 3
constexpr int kPearl = 21;      // 10 cash
constexpr int kAmber = 22;      // 25 cash
constexpr int kRuby = 26;       // 180 cash; power 8, time 7, aim 8
constexpr int kMystery = StrikerCatalogue::kMysteryStriker;
// Enough experience that the tests using it are not held up by a striker's level.
constexpr int kVeteranXp = 1'000'000'000;

constexpr const char* kStandard = "btn_striker_standard.png";
constexpr const char* kPremium = "btn_striker_premium.png";

class StrikerShopTest : public StoreTest {
protected:
    // Searches the screen anew on each call and throws if the open list lacks the striker, as for
    // a premium id in the standard list. Don't keep the reference once that list is closed.
    StrikerRowView& row(int id) {
        for (StrikerRowView* view : game.findAll<StrikerRowView>()) {
            if (view->striker.strikerID == id) return *view;
        }
        throw std::runtime_error("no row for striker " + std::to_string(id));
    }

    std::string title(int id) { return row(id).button()->titleText(); }

    /// Scrolls the row into view and presses its button.
    void press(int id) {
        const Vec2 middle = visibleSize().centre();
        // The sign of the distance from the middle gives the direction, so rows above and below
        // are both brought towards the centre.
        game.wheel(middle, (row(id).worldBoundingBox().centre().y - middle.y) / 140);
        // Lets the list come to rest, since the row's position is needed again for the check and
        // the tap.
        game.run(1);
        ASSERT_TRUE(Driver::isOnScreen(*row(id).button()));
        game.tap(row(id).button());
    }
};

TEST_F(StrikerShopTest, BuysWithCoinsAndCashAndSelectsOneAtATime) {
    signInWithStock();
    enterStore({"btn_striker.png", kStandard});
    // Buying does not select: 1000 coins less 400 leave 600, the button changes to "Select" and
    // striker 0 stays in use.
    press(kTerracotta);
    game.run(1);
    EXPECT_TRUE(game.shows("Item purchased"));
    EXPECT_EQ(shownOn("count_coins.png"), "600");
    EXPECT_EQ(title(kTerracotta), "Select");
    expectStock({{keys::kCoins, 600}, {keys::kCash, 30}, {keys::kSelectedStriker, 0}});

    press(kTerracotta);
    // The second press meets a striker that is already in use and must change nothing.
    press(kTerracotta);
    EXPECT_THAT((std::array{title(0), title(kMaple), title(kTerracotta)}),
                ElementsAre("Select", "BUY", "Using"));
    expectStock({{keys::kCoins, 600}, {keys::kSelectedStriker, kTerracotta}});

    back();
    go({kPremium});
    // The first press buys for 25 of the 30 cash, the second selects. The new id joins the owned
    // ones as "0,2,22".
    press(kAmber);
    press(kAmber);
    EXPECT_EQ(shownOn("count_cash.png"), "5");
    expectStock({{keys::kCoins, 600}, {keys::kCash, 5}, {keys::kSelectedStriker, kAmber}});
    expectOwned("0,2,22");

    back();
    go({kStandard});
    // The choice made in the premium list must also take "Using" away from the striker in the
    // standard list.
    EXPECT_EQ(title(kTerracotta), "Select");
    back();
    back();
    EXPECT_EQ(shownOn("count_coins.png"), "600");
    EXPECT_EQ(shownOn("count_cash.png"), "5");
}

TEST_F(StrikerShopTest, TheStoredBalanceMustCoverThePrice) {
    struct Case {
        const char* list;
        int id;
        const char* key;
        int price;
        const char* refusal;
        // The second case starts with the striker bought in the first, hence "0,1", so the order
        // of the cases matters.
        const char* ownedBefore;
    };
    signInWithStock();
    for (const Case& c :
         {Case{kStandard, kMaple, keys::kCoins, 150, "Not Enough coins: You do not have enough Coins", "0"},
          Case{kPremium, kPearl, keys::kCash, 10, "Not Enough Cash: You do not have enough Cash", "0,1"}}) {
        enterStore({"btn_striker.png", c.list});
        // Set while the list is already open, so the shop has to look at the stored balance. One
        // below the price is refused, and the exact price is accepted and leaves 0.
        setRecord({{c.key, c.price - 1}});
        press(c.id);
        EXPECT_EQ(game.dismissMessage(), c.refusal);
        EXPECT_EQ(title(c.id), "BUY");
        expectStock({{c.key, c.price - 1}});
        expectOwned(c.ownedBefore);

        setRecord({{c.key, c.price}});
        press(c.id);
        expectStock({{c.key, 0}});
    }
    expectOwned("0,1,21");
}

TEST_F(StrikerShopTest, BelowItsLevelAStrikerCanBeNeitherBoughtNorSelected) {
    // Striker 4 is owned from the start and still can't be selected. For the jade one the 1000
    // coins match the price, so the level alone stands in the way.
    signInWithStock({{keys::kUnlockedStrikers, "0,4"}});
    enterStore({"btn_striker.png", kStandard});
    press(kJade);
    EXPECT_TRUE(game.shows("Level 3"));
    press(4);
    expectStock({{keys::kCoins, 1000}, {keys::kSelectedStriker, 0}});
    expectOwned("0,4");
}

TEST_F(StrikerShopTest, StandardStrikersFromTheTwelfthOnAreNotYetSold) {
    signInWithStock({{keys::kXp, kVeteranXp}, {keys::kCoins, 5'000'000}});
    enterStore({"btn_striker.png", kStandard});
    // Ids start at 0, so 11 is the twelfth striker and 10 the last one sold.
    press(11);
    press(10);
    EXPECT_EQ(title(11), "Coming Soon..");
    expectOwned("0,10");
}

TEST_F(StrikerShopTest, TheMysteryStrikerLeadsToTheWheelUntilItIsWon) {
    signInWithStock();
    enterStore({"btn_striker.png", kPremium});
    EXPECT_EQ(title(kMystery), "Spin Wheel");
    press(kMystery);
    EXPECT_NE(game.find<SpinWheel>(), nullptr);
    expectOwned("0");

    // With its id among the owned ones, as after a win, the same button selects the striker
    // instead of opening the wheel.
    setRecord({{keys::kUnlockedStrikers, "0,31"}});
    enterStore({"btn_striker.png", kPremium});
    press(kMystery);
    expectStock({{keys::kSelectedStriker, kMystery}});
}

TEST_F(StrikerShopTest, AStrikerChosenDuringAMatchPlaysFromTheNextStroke) {
    signInWithStock({{keys::kXp, kVeteranXp}, {keys::kCash, 200}});
    ScriptedPlayer player(game);
    // Pulls with the same strength each time, so the speeds of two strokes differ by the striker
    // alone.
    const auto speedOfGentleStroke = [&] {
        EXPECT_TRUE(player.pull(0.2f));
        return ScriptedPlayer::board()->boardTable().striker().body().velocity().length();
    };
    enterStore({"btn_striker.png"});
    matchsetup::openTimedGame(game);
    const float plainSpeed = speedOfGentleStroke();

    BoardLayer& board = matchsetup::openTimedGame(game);
    go({"Striker_button.png", kPremium});
    press(kMystery);
    ASSERT_EQ(ScriptedPlayer::board(), &board) << "the way to the wheel is closed over a match";
    press(kRuby);
    press(kRuby);
    back();
    // One press of back leaves the premium list, but the old striker still lies on the board. The
    // new one takes its place when the shop is closed altogether.
    EXPECT_NE(game.findPicture("gameplay_silver.png"), nullptr);
    back();

    EXPECT_NE(game.findPicture("gameplay_ruby.png"), nullptr);
    EXPECT_EQ(board.aimGuide().aimLength, 130);
    EXPECT_EQ(board.moverStriker().turnTime, 27);
    // Compares with the plain striker's stroke, about 1.36 times its speed, so the test needs no
    // absolute speed.
    EXPECT_NEAR(speedOfGentleStroke() / plainSpeed, 15.0 / 11, 0.01);
    // 200 cash less the ruby's price of 180 leave 20.
    expectStock({{keys::kCash, 20}, {keys::kSelectedStriker, kRuby}});
}

TEST_F(StrikerShopTest, TheShopOverAMatchClosesWhenThePlayersTurnRunsOut) {
    signInWithStock();
    matchsetup::openBotMatch(game);
    ASSERT_TRUE(game.runUntil(ScriptedPlayer::canPlay, 60));
    go({"Striker_button.png", kStandard});
    ASSERT_TRUE(game.shows("STANDARD"));

    // Nobody plays a stroke while the shop is open, so the turn can end only by running out of
    // time.
    ASSERT_TRUE(game.runUntil([&] { return !game.shows("STANDARD"); }, 60));
    EXPECT_EQ(game.find<StrikerSelectionScene>(), nullptr);
    EXPECT_FALSE(ScriptedPlayer::canPlay());
}

using StrikerCatalogueTest = GameTest;

TEST_F(StrikerCatalogueTest, AnUnknownIdGivesTheDefaultStriker) {
    // The ids have a gap: 20 lies just below the first premium striker, 21, and gives striker 0,
    // like -1 and 32 beyond the ends.
    for (const auto& [id, found] : {std::pair{12, 12}, {21, 21}, {31, 31}, {-1, 0}, {20, 0}, {32, 0}}) {
        EXPECT_EQ(StrikerCatalogue::find(id).strikerID, found) << id;
    }
    settings().setString(keys::kUnlockedStrikers, "0,21");
    // The text "0,21" contains a 2 and a 1, so a plain search in it would find both ids. They must
    // be compared whole.
    EXPECT_FALSE(StrikerCatalogue::owns(2));
    EXPECT_FALSE(StrikerCatalogue::owns(1));
}

TEST_F(StrikerCatalogueTest, StatBarsChangeColourAfterFourAndEightPoints) {
    std::string colours;
    // Takes the letter behind "bar_", such as g from bar_green.png.
    for (Node* bar : StatBars::create(10)->children()) {
        colours += dynamic_cast<Sprite&>(*bar).texture()->name().substr(4, 1);
    }
    // Points 1 to 4 are green, 5 to 8 yellow, and 9 and 10 red.
    EXPECT_EQ(colours, "ggggyyyyrr");
    EXPECT_TRUE(StatBars::create(0)->children().empty());
}

}  // namespace
