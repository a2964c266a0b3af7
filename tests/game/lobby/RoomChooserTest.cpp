/*
 * Tests the row of room cards: how it scrolls and settles, and what a tap on the middle card does
 * with enough coins or too few. The fixture reaches the chooser through the main menu, as a player
 * would. centredRoom() lets the scrolling end before it answers, so the tests call it between a
 * gesture and the next tap.
 */
#include "Online/PlayerSelectionScene.h"
#include "Online/RoomSelectionScene.h"
#include "Online/Rooms/RoomSprite.h"
#include "Popups/PackPopups.h"
#include "tests/game/lobby/LobbyTest.h"

using namespace engine;

namespace {

class RoomChooser : public LobbyTest {
protected:
    RoomChooser() {
        game.open(MainMenuScene::createScene());
        game.run(2);
        // A fatal assertion cannot stand in a constructor, so this one only records the failure.
        EXPECT_TRUE(game.tapPicture("btn_brimstall.png"));
    }

    /// The room whose card rests in the middle at full size, or -1.
    int centredRoom() {
        game.run(3);
        for (const RoomSprite* card : game.findAll<RoomSprite>()) {
            // A card counts only within one unit of the middle and, below, at nearly full size, so
            // a row stuck between two cards gives -1.
            const bool centred = std::abs(card->worldBoundingBox().centre().x - kMiddle.x) < 1;
            if (centred && card->scaleX() > 0.99f) return card->tag();
        }
        return -1;
    }

    void dragSlowly(float way) {
        game.touchDown(kMiddle);
        game.touchMove(kMiddle + Vec2{way, 0});
        // The finger rests for 20 frames before it lifts, so the distance alone decides and no
        // fling follows.
        game.step(20);
        game.touchUp(kMiddle + Vec2{way, 0});
    }

    static constexpr Vec2 kMiddle{960, 540};
};

TEST_F(RoomChooser, AlwaysComesToRestOnACardAndNeverChoosesWhileScrolling) {
    EXPECT_EQ(centredRoom(), 0);
    EXPECT_TRUE(game.shows("Prize: 100") && game.shows("Entry Fee: 50"));
    EXPECT_FALSE(game.shows("No backshots!"));

    // A drag of 400 falls back to the same card and one of 560 moves on by one. The last drag
    // pulls beyond the first card and has to spring back.
    for (const auto& [way, room] : {std::pair(-400.0f, 0), {-560.0f, 1}, {900.0f, 0}, {700.0f, 0}}) {
        dragSlowly(way);
        EXPECT_EQ(centredRoom(), room) << way;
    }
    // One notch of the wheel is one card, so two notches lead from room 0 to room 2.
    game.wheel(kMiddle, -2);
    EXPECT_EQ(centredRoom(), 2);

    game.drag({1500, 540}, {900, 540}, 6);
    game.step(3);
    game.tap(kMiddle);  // catches the fling
    // Where the fling is caught is not fixed, so any later room will do as long as a card rests in
    // the middle.
    EXPECT_GE(centredRoom(), 3);

    for (int fling = 0; fling < 3; ++fling) {
        game.drag({1800, 540}, {100, 540}, 6);
    }
    EXPECT_EQ(centredRoom(), 6);
    EXPECT_TRUE(game.shows("Prize: 300K") && game.shows("No backshots!"));
    // A tap taken for a choice of a room too dear for 1000 coins would have opened this popup.
    EXPECT_FALSE(game.find<CoinsScene>());
}

TEST_F(RoomChooser, ExactlyTheFeeIsEnoughAndLessOpensTheCoinPacks) {
    game.wheel(kMiddle, -4);
    ASSERT_EQ(centredRoom(), 4);
    const Room& room = *RoomTable::find(4);
    counters::set(keys::kCoins, room.entryFee() - 1);
    game.tap(kMiddle);
    ASSERT_TRUE(game.find<CoinsScene>());

    // The missing coin arrives while the popup is open, making exactly the fee of 10000.
    counters::add(keys::kCoins, 1);
    game.tapPicture("btn_back.png");
    EXPECT_TRUE(game.shows("10000")) << "the menu's counter follows";
    game.tap(kMiddle);

    ASSERT_TRUE(game.find<PlayerSelectionScene>());
    EXPECT_TRUE(game.findPicture("roomname4.png"));
    EXPECT_EQ(match().entryFee, room.entryFee());
    EXPECT_EQ(match().winningPoints, room.winningPoints);
    EXPECT_FALSE(match().getBackshotsAllowed());
    // Choosing the room sets up the match but does not take the fee yet.
    EXPECT_EQ(coins(), room.entryFee());
    EXPECT_THAT(java.events(), testing::Contains("Room selected with ID 4"));
}

TEST_F(RoomChooser, APackBoughtOverTheChooserPaysForTheRoom) {
    game.wheel(kMiddle, -4);
    ASSERT_EQ(centredRoom(), 4);
    game.tap(kMiddle);
    ASSERT_TRUE(game.tapText("$1.49") && java.accept(JavaSide::Dialog::Billing));
    // 1000 + 12500 = 13500, the sum that the menu has to show once the popup is closed.
    EXPECT_EQ(record()[keys::kCoins].number(), kCoins + 12500);
    game.drag({1500, 950}, {300, 950});
    game.wheel(kMiddle, -1);
    EXPECT_EQ(centredRoom(), 4) << "the popup keeps touches and the wheel from the cards";

    game.tapPicture("btn_back.png");
    EXPECT_FALSE(game.find<CoinsScene>());
    EXPECT_TRUE(game.shows("13500"));
    game.tap(kMiddle);
    EXPECT_TRUE(game.find<PlayerSelectionScene>());
}

TEST_F(RoomChooser, BackBringsTheMenuBack) {
    // The menu's button must be gone while the chooser is up, or finding it at the end would prove
    // nothing.
    ASSERT_FALSE(game.findPicture("btn_brimstall.png"));
    game.tapPicture("btn_back.png");
    game.run(2);
    EXPECT_FALSE(game.find<RoomSelectionScene>());
    EXPECT_TRUE(game.findPicture("btn_brimstall.png"));
}

}  // namespace
