// A challenge from end to end. A process holds one game, so the test starts itself a second time as the
// challenger, and the two take turns, frame by frame, over a socket.

#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "App/Counters.h"
#include "App/GameData.h"
#include "App/GameType.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/RoomTable.h"
#include "App/SHUtils.h"
#include "Menus/MainMenuScene.h"
#include "Menus/Push/FriendListPostman.h"
#include "Menus/Push/PushMessage.h"
#include "Online/BoardLayerMultiplayer.h"
#include "engine/platform/Settings.h"
#include "tests/driver/GameTest.h"
#include "tests/driver/LivePlatform.h"
#include "tests/driver/TestRelay.h"

using namespace engine;

namespace {

// Set only for the challenger.
constexpr char kRivalKeyVariable[] = "BRIMSTALL_TEST_RIVAL_PUSH_KEY";
// Both processes must use the same folder, since that is where their pushes are exchanged.
constexpr char kPushFolderVariable[] = "BRIMSTALL_TEST_PUSH_FOLDER";
// A descriptor number that both sides know in advance, so it need not be passed along.
constexpr int kChallengersSocket = STDIN_FILENO;

// The challenger names this room in the push, and both sides work out the expected entry fee from
// it.
constexpr int kRoom = 1;

/// This test again, in another process whose input is the far end of socket().
class SecondProcess {
public:
    explicit SecondProcess(std::vector<std::string> variables) {
        int ends[2];
        // Close-on-exec keeps both original ends out of the new process. The copy that dup2 makes
        // below does not inherit the flag, so it is the only end the challenger holds.
        socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends);
        nearEnd = ends[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], kChallengersSocket);

        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::vector<std::string> words = std::move(variables);
        // Run through env, the new process keeps this one's environment and gets the variables on
        // top. The command reads: env NAME=value ... program --gtest_filter=Suite.Test.
        words.insert(words.begin(), "env");
        // Resolved here because in the new process /proc/self/exe would mean env itself.
        words.push_back(std::filesystem::read_symlink("/proc/self/exe"));
        words.push_back(std::string("--gtest_filter=") + test->test_suite_name() + '.' + test->name());
        words.emplace_back("--gtest_brief=1");
        std::vector<char*> arguments;
        arguments.reserve(words.size() + 1);
        for (std::string& word : words) {
            // These point into the strings of words, which must not change or move until the
            // process has been spawned.
            arguments.push_back(word.data());
        }
        arguments.push_back(nullptr);
        EXPECT_EQ(posix_spawnp(&pid, "env", &actions, nullptr, arguments.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // While this process kept a copy of the far end, the challenger's exit would not close the
        // connection, and a recv here would wait for ever.
        close(ends[1]);
    }

    ~SecondProcess() {
        // Closed before the wait, because the challenger may be blocked in recv. It then sees the
        // end of the stream, runs on alone and can finish; the other way round, both would wait
        // for each other.
        close(nearEnd);
        // Starts as a failure, so a waitpid that fails is reported too.
        int status = -1;
        waitpid(pid, &status, 0);
        EXPECT_EQ(status, 0) << "The challenger's side failed.";
    }

    int socket() const { return nearEnd; }

private:
    int nearEnd = -1;
    pid_t pid = -1;
};

class ChallengeTest : public GameTest {
protected:
    void playChallenged() {
        // The order of these objects matters. The challenger is given the push key and the
        // addresses set up before it, and it is destroyed first, so its exit is awaited while the
        // relay and the Java side still exist.
        LivePlatform live(game);
        const TestRelay relay(game);
        // A fatal assertion in a helper leaves only that helper, so the caller has to check for
        // it.
        ASSERT_NO_FATAL_FAILURE(enterMenuAsGuest());

        const SecondProcess challenger({"BRIMSTALL_BACKEND_BASE_URL=" + config().backendBaseUrl,
                                        "BRIMSTALL_RELAY_ADDRESS=" + config().relayAddress,
                                        std::string(kRivalKeyVariable) + '=' + live.java.pushKey(),
                                        std::string(kPushFolderVariable) + '=' + live.java.dataFolder()});
        takeTurnsOver(challenger.socket());
        acceptAndReachTheMatch();
        expectRoomNamedByTheRelay();
    }

    void playChallenger(const std::string& rivalKey) {
        const JavaSide java(game, std::getenv(kPushFolderVariable), "challenger");
        ASSERT_NO_FATAL_FAILURE(enterMenuAsGuest());

        // The clocks are joined before the challenge is sent, so neither side's time runs ahead
        // while the other is answering.
        takeTurnsOver(kChallengersSocket);
        FriendListPostman::sendChallengerequestPushNotif(rivalKey, kRoom, Challenge::kFirst);
        acceptAndReachTheMatch();
        expectRoomNamedByTheRelay();
    }

private:
    void enterMenuAsGuest() {
        // Or the first match would be free.
        settings().setBool(keys::kPlayTutorial, false);
        game.run(5);
        ASSERT_TRUE(game.tapPicture("btn_login_guest.png"));
        ASSERT_TRUE(game.waitUntil([&] { return game.find<MainMenuScene>(); }));
    }

    /// Keeps the two virtual clocks together. When the other side has gone, this one runs on alone.
    void takeTurnsOver(int socket) {
        game.everyFrame(turns, [socket] {
            char turn = 0;
            // Both sides send first and then receive, so neither waits for a byte that was not yet
            // due. MSG_NOSIGNAL turns a closed connection into a failed send instead of a fatal
            // SIGPIPE, and recv then returns at once.
            if (send(socket, &turn, 1, MSG_NOSIGNAL) == 1) recv(socket, &turn, 1, 0);
        });
    }

    void acceptAndReachTheMatch() {
        // Read before accepting, as the entry fee is taken on the way into the match.
        const int coins = counters::get(keys::kCoins);
        ASSERT_TRUE(game.waitUntil([&] { return game.shows("Accept"); }));
        game.tapText("Accept");
        ASSERT_TRUE(game.waitUntil([&] { return game.find<BoardLayerMultiplayer>(); }));
        // The match must last as well as open: the board is looked for again after this.
        game.run(10);

        EXPECT_TRUE(game.find<BoardLayerMultiplayer>());
        EXPECT_EQ(storedGameType(), GameType::Online);
        EXPECT_EQ(counters::get(keys::kCoins), coins - RoomTable::find(kRoom)->entryFee());
        EXPECT_NE(opponent(keys::kObjectId), SHUtils::getCurrentUserObjID());
        EXPECT_TRUE(game.shows(opponent(keys::kNickName)));
    }

    /// Not after the players, whose ids anybody may know.
    static void expectRoomNamedByTheRelay() {
        const std::string room = settings().getString(keys::kRoomUniqueId);
        EXPECT_EQ(room.size(), 32u);
        EXPECT_EQ(room.find(SHUtils::getCurrentUserObjID()), std::string::npos);
        EXPECT_EQ(room.find(opponent(keys::kObjectId)), std::string::npos);
    }

    static std::string opponent(const char* key) {
        return json::textField(GameData::getinstance()->opponentData, key);
    }

    Lifetime turns;
};

TEST_F(ChallengeTest, TwoGuestsWhoBothAcceptMeetInTheirMatch) {
    // The variable decides the role. The ordinary run lacks it and starts the second process,
    // which has it and therefore does not start a third.
    if (const char* rivalKey = std::getenv(kRivalKeyVariable)) {
        playChallenger(rivalKey);
    } else {
        playChallenged();
    }
}

}  // namespace
