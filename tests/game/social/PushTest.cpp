/*
 * Pushes messages to a signed-in player and checks which popups appear, how they follow the player
 * from scene to scene and what an answer changes. Accepting a friend request stores a row on the
 * backend. A challenge carries a room, a request number and a push key behind its words, and
 * accepting it opens the player selection if the coins cover the fee. What the game sends to Ann
 * lands as files in a folder, which the fixture reads back. The account, the relay and that folder
 * belong to the fixture, and each test starts in a scene without a tag.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "App/Commons.h"
#include "App/GameData.h"
#include "App/GameType.h"
#include "App/Keys.h"
#include "App/RoomTable.h"
#include "App/SceneTags.h"
#include "Menus/LeaderBoard/LeaderBoardScene.h"
#include "Menus/MainMenuScene.h"
#include "Menus/MasterScene.h"
#include "Menus/Push/FriendRequestNotification.h"
#include "Menus/Settings/SettingsScene.h"
#include "Online/PlayerSelectionSceneChellenge.h"
#include "Store/SpinWheel.h"
#include "Store/StoreScene.h"
#include "engine/core/Strings.h"
#include "engine/platform/Files.h"
#include "engine/platform/Settings.h"
#include "tests/driver/DeadEnd.h"
#include "tests/driver/LiveGameTest.h"
#include "tests/driver/TestRelay.h"

using namespace engine;

namespace {

constexpr char kFriendRequest[] = "Ann added you as friend";
constexpr char kChallengeWords[] = "Ann Challenge you to Play";
constexpr char kAnnsPushKey[] = "0123456789abcdef0123456789abcdef";
// Seconds to run after a push or a change of scene before a popup is looked for, as its strip
// takes a moment to be built.
constexpr float kPopupDelay = 1.1f;

class PushTest : public LiveGameTest {
protected:
    // The folder is made up front because listing a missing one throws, and several tests expect
    // that nothing was sent.
    PushTest() {
        std::filesystem::create_directories(annsBox);
        openSceneTagged(Node::kNoTag);
    }

    void openSceneTagged(int tag) {
        auto* scene = make<Scene>();
        scene->setTag(tag);
        game.open(scene);
    }

    // The sender travels apart from the text. A friend request uses it as the id of the new
    // friend, and a challenge makes it part of the room's unique id.
    void receive(const std::string& message, const std::string& sender = "ann") {
        java.push(sender, message);
        game.run(kPopupDelay);
    }

    // Room 0 and request 1 give "Ann Challenge you to Play,0,1," followed by Ann's key.
    static std::string challenge(int room, int request) {
        return format("%s,%i,%i,%s", kChallengeWords, room, request, kAnnsPushKey);
    }

    /// What waits for Ann's device, each as "sender:text".
    std::vector<std::string> sentToAnn() {
        // The step gives a push made by the last tap the chance to reach the folder.
        game.step();
        std::vector<std::string> pushes;
        // The order of a directory listing is unspecified, so a test that expects more than one
        // push must not rely on it.
        for (const auto& file : std::filesystem::directory_iterator(annsBox)) {
            pushes.push_back(*readFile(file.path()));
        }
        return pushes;
    }

    // Looks for rows whose user_id points to the signed-in player, so the request that Ann made
    // herself does not count.
    std::vector<JsonView> friendships() const {
        return backend.find("Friends",
                            R"({"user_id": {"__type": "Pointer", "className": "_User", "objectId": ")" +
                                me.objectId + "\"}}");
    }

    const TestRelay relay{game};
    const std::string annsBox = java.dataFolder() + "/push/" + kAnnsPushKey;
    // The 200 coins cover the fee of room 1 exactly and fall short of room 2, which the test of
    // the fee relies on.
    const TestBackend::Account me = signIn({{keys::kNickName, "Me"}, {keys::kCoins, 200}});
};

TEST_F(PushTest, AFriendRequestIsStoredOnlyWhenAccepted) {
    const auto ann = backend.createUser({{keys::kNickName, "Ann"}});
    backend.requestFriendship(ann, me.objectId);
    // Keeps a reference, because the dictionary given to the observer is read after further steps.
    // The observer sits on the running scene, so that scene has to stay open until then.
    RefPtr<Dictionary> added;
    director().runningScene()->observe<Dictionary>(FriendRequestNotification::kFriendAdded,
                                                   [&](Dictionary* user) { added = user; });

    receive(kFriendRequest, ann.objectId);
    ASSERT_TRUE(game.tapText("Reject"));
    // A request without a sender shows its popup too, but accepting it must store nothing, just
    // like the rejected one before it.
    receive(kFriendRequest, "");
    ASSERT_TRUE(game.tapText("Add")) << "from nobody";
    game.step(3);
    EXPECT_THAT(friendships(), testing::IsEmpty());

    receive(kFriendRequest, ann.objectId);
    ASSERT_TRUE(game.tapText("Add"));
    game.step(3);
    const std::vector<JsonView> rows = friendships();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["friend_id"]["objectId"].text(), ann.objectId);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->text(keys::kNickName), "Ann");
    // This is the id of the friendship row, not of the user, who is named by friend_id.
    EXPECT_EQ(added->text("tableRowID"), rows[0]["objectId"].text());
    EXPECT_THAT(game.texts(), testing::IsEmpty());
    EXPECT_THAT(game.sounds(), testing::IsEmpty());

    // From here on the backend's address refuses connections. Accepting must then end in one error
    // message, with no popup left once it is dismissed.
    const DeadEnd stopped(DeadEnd::Refuses);
    config().backendBaseUrl = stopped.url();
    receive(kFriendRequest, ann.objectId);
    game.tapText("Add");
    game.step(2);
    EXPECT_EQ(game.dismissMessage(), "Network error: Could not connect to internet");
    EXPECT_THAT(game.texts(), testing::IsEmpty());
}

TEST_F(PushTest, CommasInANameChangeNothingAndABrokenChallengeIsDropped) {
    // Text without the challenge words is treated as a friend request, commas or not. A challenge
    // needs three fields behind its words, and a comma in the name must not be counted as one of
    // them: "Ann,1 Challenge you to Play,0,1" has two and is dropped. So are rooms 7 and -1 and an
    // empty room. 4294967296 is 2 to the power of 32 and would turn into room 0 if it were cut to
    // 32 bits.
    const struct {
        std::string message;
        std::vector<std::string> texts;
    } cases[] = {
        {"any words at all", {"any words at all", "Add", "Reject"}},
        {"a,1,1,b added you as friend", {"a,1,1,b added you as friend", "Add", "Reject"}},
        {"a,9 Challenge you to Play,0,1,key", {"a,9 Challenge you to Play", "Accept", "Reject"}},
        {"Ann Challenge you to Play,0", {}},
        {"Ann Challenge you to Play,0,1", {}},
        {"Ann,1 Challenge you to Play,0,1", {}},
        {"Ann Challenge you to Play,7,1,key", {}},
        {"Ann Challenge you to Play,-1,1,key", {}},
        {"Ann Challenge you to Play,,1,key", {}},
        {"Ann Challenge you to Play,4294967296,1,key", {}},
    };
    for (const auto& [message, texts] : cases) {
        receive(message);
        EXPECT_THAT(game.texts(), testing::UnorderedElementsAreArray(texts)) << message;
        // Clears the popup before the next case. A dropped challenge has none, so the result of
        // the tap is not checked.
        game.tapText("Reject");
    }
}

TEST_F(PushTest, TheRunningSceneDecidesWhetherAChallengeIsDroppedOrKeptBack) {
    openSceneTagged(scenetag::kDropsChallenges);
    receive(challenge(0, 1));
    // The friend request does appear in this scene, so the tag holds off challenges alone.
    receive(kFriendRequest);
    EXPECT_TRUE(game.shows(kFriendRequest));
    game.open(MainMenuScene::createScene());
    game.run(2);
    EXPECT_FALSE(game.shows(kChallengeWords));

    // Unlike the dropped challenge, one held back here must appear as soon as the main menu opens.
    openSceneTagged(scenetag::kHoldsChallenges);
    receive(challenge(0, 1));
    EXPECT_FALSE(game.shows(kChallengeWords));
    game.open(MainMenuScene::createScene());
    game.run(2);
    EXPECT_TRUE(game.shows(kChallengeWords));

    // Passing through MasterScene ends the waiting popups, so neither the challenge just seen nor
    // the earlier friend request returns in the main menu.
    game.open(MasterScene::createScene());
    game.open(MainMenuScene::createScene());
    game.run(2);
    EXPECT_FALSE(game.shows(kChallengeWords));
    EXPECT_FALSE(game.shows(kFriendRequest));
}

TEST_F(PushTest, PopupsFollowThePlayerWithWorkingButtonsUntilAnswered) {
    receive(challenge(0, 1));
    // This one changes scene before it has built its strip.
    java.push("ann", kFriendRequest);
    for (const auto createScene :
         {StoreScene::createScene, SpinWheel::createScene, SettingsScene::createScene,
          MainMenuScene::createScene, LeaderBoardScene::createScene}) {
        game.open(createScene());
        game.run(kPopupDelay);
        EXPECT_TRUE(game.shows(kChallengeWords));
        EXPECT_TRUE(game.shows(kFriendRequest));
    }

    // Two popups are open, and each tap answers one of them. After that none may be left, and none
    // may come back with the next scene.
    game.tapText("Reject");
    game.tapText("Reject");
    EXPECT_FALSE(game.shows("Reject"));
    game.open(StoreScene::createScene());
    EXPECT_FALSE(game.shows("Reject"));
    // Rejecting a challenge is silent: the sender gets no push and no room id is stored.
    EXPECT_THAT(sentToAnn(), testing::IsEmpty());
    EXPECT_EQ(settings().getString(keys::kRoomUniqueId), "");
}

TEST_F(PushTest, AReplacedPopupWaitsItsTurnUntilAnsweredOrTheLogout) {
    for (const bool challenges : {false, true}) {
        SCOPED_TRACE(challenges ? "challenges" : "friend requests");
        const auto message = [&](const std::string& name) {
            return challenges ? name + " Challenge you to Play" : name + " added you as friend";
        };
        const auto push = [&](const std::string& name) {
            receive(challenges ? message(name) + ",0,1," + kAnnsPushKey : message(name), name);
        };
        push("Ann");
        push("Bob");
        game.open(StoreScene::createScene());
        game.run(kPopupDelay);
        EXPECT_TRUE(game.shows(message("Ann")));
        ASSERT_TRUE(game.shows(message("Bob")));

        // Bob's popup came later and is the one this tap answers. Ann's must still be waiting and
        // show in the next scene.
        ASSERT_TRUE(game.tapText("Reject"));
        EXPECT_FALSE(game.shows(message("Bob")));
        game.open(SettingsScene::createScene());
        game.run(kPopupDelay);
        EXPECT_TRUE(game.shows(message("Ann")));
        ASSERT_TRUE(game.tapText("Reject"));
        game.open(StoreScene::createScene());
        EXPECT_FALSE(game.shows("Reject"));
    }
    EXPECT_THAT(sentToAnn(), testing::IsEmpty());

    // Leaves a challenge and a friend request from each of two senders unanswered. Passing through
    // MasterScene must clear all four.
    for (const char* name : {"Ann", "Bob"}) {
        receive(challenge(0, 1), name);
        receive(kFriendRequest, name);
    }
    game.open(MasterScene::createScene());
    game.open(MainMenuScene::createScene());
    game.run(2);
    EXPECT_FALSE(game.shows("Reject"));
}

TEST_F(PushTest, AcceptingNeedsTheFeeAndOnlyAFirstChallengeIsAnswered) {
    const Room& room = *RoomTable::find(1);
    // Guards the edge that is tested here: the player's 200 coins equal the fee, and an equal
    // balance is enough.
    ASSERT_EQ(room.entryFee(), 200);

    // Room 2 costs more than the player has. The popup goes away all the same, but no fee is
    // stored and Ann hears nothing.
    receive(challenge(2, 1));
    game.tapText("Accept");
    EXPECT_EQ(game.dismissMessage(), "Not Enough Coins: You do not have enough coins to Play");
    EXPECT_FALSE(game.shows("Accept"));
    EXPECT_EQ(settings().getInt(keys::kRoomEntryFee), 0);
    EXPECT_THAT(sentToAnn(), testing::IsEmpty());

    receive(challenge(room.id, 2));
    game.tapText("Accept");
    EXPECT_TRUE(game.find<PlayerSelectionSceneChellenge>());
    EXPECT_EQ(storedGameType(), GameType::Online);
    EXPECT_EQ(settings().getInt(keys::kRoomId), room.id);
    EXPECT_EQ(settings().getInt(keys::kRoomEntryFee), 200);
    // Request 2 is the answer to a challenge, so the player counts as the challenger and comes
    // first in the id. For request 1 below Ann comes first. Both devices thus arrive at the same
    // room id.
    EXPECT_EQ(settings().getString(keys::kRoomUniqueId), me.objectId + "ann");
    EXPECT_EQ(GameData::getinstance()->winningPoints, room.winningPoints);
    EXPECT_EQ(GameData::getinstance()->losingPoints, room.losingPoints);
    EXPECT_TRUE(GameData::getinstance()->getBackshotsAllowed());
    // An answer is not answered again, or two devices would keep sending to each other.
    EXPECT_THAT(sentToAnn(), testing::IsEmpty());

    openSceneTagged(Node::kNoTag);
    receive(challenge(room.id, 1));
    game.tapText("Accept");
    EXPECT_EQ(settings().getString(keys::kRoomUniqueId), "ann" + me.objectId);
    // The reply names the same room, carries request number 2 and ends with the player's own push
    // key, to which Ann's device can write.
    EXPECT_THAT(sentToAnn(),
                testing::ElementsAre(me.objectId + ":Me Challenge you to Play,1,2," + java.pushKey()));
}

}  // namespace
