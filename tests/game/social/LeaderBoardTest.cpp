/*
 * Opens the leaderboard as a player would and reads its rankings back from the labels on screen.
 * The fixture's helpers open the scene, change tabs, drag the table and turn rows into lists of
 * texts, which the tests compare with records created beforehand. Which server answers depends on
 * config().backendBaseUrl, and the tests switch it to move between a backend of their own, the
 * fixture's backend and an address that refuses connections. The player must be saved before the
 * scene opens, as the own row is built for that player.
 */
#include <gmock/gmock.h>

#include <map>

#include "App/Counters.h"
#include "App/JsonConverter.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/Notifications.h"
#include "App/SHUtils.h"
#include "Menus/LeaderBoard/LeaderBoardRow.h"
#include "Menus/LeaderBoard/LeaderBoardScene.h"
#include "Menus/MainMenuScene.h"
#include "Popups/Profile/PublicViewProfileLayer.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Strings.h"
#include "engine/scene/Label.h"
#include "tests/driver/DeadEnd.h"
#include "tests/driver/LiveGameTest.h"

using namespace engine;
using testing::ElementsAre;

namespace {

using Texts = std::vector<std::string>;

class LeaderBoardTest : public LiveGameTest {
protected:
    void openLeaderBoard() {
        game.open(LeaderBoardScene::createScene());
        game.step(3);
    }

    void openTab(const char* title) {
        ASSERT_TRUE(game.tapText(title));
        game.step(3);
    }

    /// Rank, name and value; a win streak has its caption before the value.
    static Texts textsOf(const Node& row) {
        Texts texts;
        // Looks at direct children only and keeps their order, so a change in the order in which a
        // row adds its labels shows up in the expectations.
        for (const Node* child : row.children()) {
            if (const auto* label = dynamic_cast<const Label*>(child)) texts.push_back(label->text());
        }
        return texts;
    }

    // The own row is recognised by its background picture. Without one this is null, which
    // ownTexts() turns into an empty list, while scrollThrough() and the taps need the row to be
    // there.
    const Node* ownRow() const {
        const Sprite* background = game.findPicture("leader_row_yellow.png");
        return background ? background->parent() : nullptr;
    }

    Texts ownTexts() const { return ownRow() ? textsOf(*ownRow()) : Texts(); }

    /// Drags the open table to its end, and gives each row that was seen clear of the own row, by its index.
    std::map<int, Texts> scrollThrough() {
        std::map<int, Texts> seen;
        for (int drags = 0; drags < 30; ++drags) {
            // The own row covers the lower end of the table, so only rows above its top edge
            // count. The one point of slack admits a row that just touches it.
            const float lowest = ownRow()->boundingBox().maxY() - 1;
            for (const LeaderBoardRow* row : game.findAll<LeaderBoardRow>()) {
                if (Driver::isOnScreen(*row) && row->worldBoundingBox().minY() >= lowest)
                    seen[row->tag()] = textsOf(*row);
            }
            game.touchDown({900, 300});
            game.touchMove({900, 400});
            game.touchMove({900, 600});
            // The finger rests before it lets go, and the table gets time to settle before its
            // rows are read again.
            game.run(0.5f);
            game.touchUp({900, 600});
            game.run(1);
        }
        return seen;
    }
};

TEST_F(LeaderBoardTest, BothRankingsScrollThroughTheBestFiftyAndPlaceThePlayer) {
    const TestBackend league;
    config().backendBaseUrl = league.url();
    // The richest have the shortest streaks.
    for (int n = 1; n <= 53; ++n) {
        league.createUser({{keys::kNickName, format("P%i", n)},
                           {keys::kTotalWinnings, 10'000 - 100 * n},
                           {keys::kWinStreak, 10 + n}});
    }
    // 9750 lies between P2's 9800 and P3's 9700, which makes rank 3. The streak of 12 equals P2's
    // and is below those of P3 to P53.
    const auto me =
        league.createUser({{keys::kNickName, "Me"}, {keys::kTotalWinnings, 9750}, {keys::kWinStreak, 12}});
    SHUtils::saveCurrentuser(
        JsonConverter::dictionaryFrom(league.asPlayer("GET", "/users/me", {}, me.sessionToken).body));

    openLeaderBoard();
    EXPECT_THAT(ownTexts(), ElementsAre("#3", "Me", "9750"));
    // The player is among the fifty, so the rank can be taken from the list without a separate
    // count.
    EXPECT_FALSE(game.logged("loading all user ranks"));
    std::map<int, Texts> rows = scrollThrough();
    ASSERT_EQ(rows.size(), 50u);
    // From index 3 on, the player's own place has moved everybody down by one: P3 stands at index
    // 3 with rank 4 and 9700.
    for (int n = 3; n < 50; ++n) {
        EXPECT_THAT(rows[n],
                    ElementsAre(format("#%i", n + 1), format("P%i", n), std::to_string(10'000 - 100 * n)));
    }
    // Fifty entries with fewer than ten row nodes: rows that scroll out are reused, which is why
    // their tag and texts must be set anew each time.
    EXPECT_LT(game.findAll<LeaderBoardRow>().size(), 10u);

    // Outside the list, a tie counts against the player.
    openTab("Current Win Streak");
    // 51 players have a longer streak, and P2's equal one is counted as well, so 52 stand ahead.
    EXPECT_THAT(ownTexts(), ElementsAre("#53", "Me", "W/Streak:", "12"));
    EXPECT_FALSE(game.findPicture("friend_row_coin.png"));
    rows = scrollThrough();
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_THAT(rows[0], ElementsAre("#1", "P53", "W/Streak:", "63"));
    EXPECT_THAT(rows[49], ElementsAre("#50", "P4", "W/Streak:", "14"));

    openTab("All Time King");
    EXPECT_THAT(ownTexts(), ElementsAre("#3", "Me", "9750"));
    EXPECT_FALSE(game.shows("W/Streak:"));

    // With nothing won, all 53 others are ahead; a streak of 99 beats P53's 63. The change is made
    // on the backend only, so the saved user is fetched again before the scene is reopened.
    league.updateUser(me.objectId, {{keys::kTotalWinnings, 0}, {keys::kWinStreak, 99}});
    SHUtils::saveCurrentuser(
        JsonConverter::dictionaryFrom(league.asPlayer("GET", "/users/me", {}, me.sessionToken).body));
    openLeaderBoard();
    EXPECT_THAT(ownTexts(), ElementsAre("#54", "Me", "0"));
    openTab("Current Win Streak");
    EXPECT_THAT(ownTexts(), ElementsAre("#1", "Me", "W/Streak:", "99"));
}

TEST_F(LeaderBoardTest, OnlyAPictureInTheOpenTableOpensThatPlayersProfile) {
    // A streak this long puts the champion at the top, where the row is visible without scrolling.
    const auto champion = backend.createUser({{keys::kNickName, "Champion"}, {keys::kWinStreak, 2e9}});
    signIn();
    openLeaderBoard();
    openTab("Current Win Streak");
    const Node* row = game.findText("Champion")->parent();

    game.tapText("Champion");
    // The same spot as in the tap that works below, 15% across and halfway up, but in the player's
    // own row.
    game.tap(ownRow()->toWorldSpace(ownRow()->pointAt(0.15f, 0.5f)));
    EXPECT_FALSE(game.find<PublicViewProfileLayer>());

    game.tap(row->toWorldSpace(row->pointAt(0.15f, 0.5f)));
    // Exactly one, so the table of the closed tab has not answered the same tap.
    EXPECT_EQ(game.findAll<PublicViewProfileLayer>().size(), 1u);
    EXPECT_TRUE(game.shows(champion.objectId));

    game.tapPicture("btn_back.png");
    EXPECT_FALSE(game.find<PublicViewProfileLayer>());
    EXPECT_TRUE(game.find<LeaderBoardScene>());
}

TEST_F(LeaderBoardTest, WithoutTheBackendItSaysSoAndThePlayerCanGoOn) {
    const DeadEnd stopped(DeadEnd::Refuses);
    signIn();
    openLeaderBoard();

    config().backendBaseUrl = stopped.url();
    openTab("Current Win Streak");
    EXPECT_EQ(game.dismissMessage(), "Network error: Could not connect to internet");
    // The same tab is tapped again after its failure, so a failed load must not count as loaded or
    // leave the scene waiting.
    config().backendBaseUrl = backend.url();
    openTab("Current Win Streak");
    EXPECT_TRUE(game.shows("W/Streak:"));

    config().backendBaseUrl = stopped.url();
    openLeaderBoard();
    EXPECT_EQ(game.dismissMessage(), "Network error: Could not connect to internet");
    game.tapPicture("btn_back.png");
    EXPECT_TRUE(game.find<MainMenuScene>());
}

// Our own backend's schema would refuse most of these records; another one might not.
TEST_F(LeaderBoardTest, HostileRecordsGiveDefaults) {
    // With no server answering, the table holds only what the test posts.
    const DeadEnd stopped(DeadEnd::Refuses);
    config().backendBaseUrl = stopped.url();
    openLeaderBoard();
    game.dismissMessage();

    // Both notifications first come without any payload, which the scene has to survive.
    notifications().post(notif::kAllTimeUsers);
    notifications().post(notif::kAllTimeRank);
    // One entry that is no record, one with a wrong type in every field, and one with numbers and
    // a name far beyond what fits.
    const Dictionary* answer = JsonConverter::dictionaryFrom(
        R"({"results": [7, {"NickName": 1, "currentXP": "x", "num_of_total_winning": [1]},
                        {"currentXP": 1e99, "num_of_total_winning": 1e300, "NickName": ")" +
        std::string(100'000, 'W') + "\"}]}");
    notifications().post(notif::kAllTimeUsers, json::arrayField(answer, "results"));
    game.step(2);

    const std::vector<LeaderBoardRow*> rows = game.findAll<LeaderBoardRow>();
    // Even the bare 7 keeps its row. Unusable fields fall back to "Player" and 0, 1e300 is capped
    // at twelve nines, and the long name is cut off with dots.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_THAT(textsOf(*rows[0]), ElementsAre("#1", "Player", "0"));
    EXPECT_THAT(textsOf(*rows[1]), ElementsAre("#2", "Player", "0"));
    EXPECT_THAT(textsOf(*rows[2]), ElementsAre("#3", testing::MatchesRegex("W+\\.\\.\\."), "999999999999"));
    EXPECT_TRUE(game.shows("138"));

    // The profile is opened from the row of the bare 7, so it too must cope with having no record
    // behind it.
    game.tap(rows[0]->toWorldSpace(rows[0]->pointAt(0.15f, 0.5f)));
    EXPECT_TRUE(game.shows("0 of 0"));
}

}  // namespace
