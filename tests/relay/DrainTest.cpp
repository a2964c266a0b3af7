// The relay program drained before an upgrade: on SIGTERM it seats nobody new, lets the match under way end,
// and then stops; the limit of its settings, or a second signal, stops it sooner.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <list>
#include <regex>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>

#include "tests/rig/RecordingClient.h"

using namespace std::chrono_literals;
using relay::Error;

namespace {

constexpr auto kPatience = 12s;

std::string contentsOf(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// The relay as an operator runs it, on a free port, its log in a file of its own.
class RelayProcess {
public:
    explicit RelayProcess(const std::vector<std::string>& options) {
        char folder[] = "/tmp/relay-drain-XXXXXX";
        log = std::string(mkdtemp(folder)) + "/relay.log";
        std::vector<std::string> words = {RELAY, "--port", "0", "--config", "/dev/null"};
        words.insert(words.end(), options.begin(), options.end());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        std::vector<char*> arguments;
        arguments.reserve(words.size() + 1);
        for (std::string& word : words)
            arguments.push_back(word.data());
        arguments.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid, RELAY, &actions, nullptr, arguments.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        std::smatch found;
        for (const auto end = std::chrono::steady_clock::now() + 5s;
             std::chrono::steady_clock::now() < end;) {
            const std::string text = contentsOf(log);
            if (std::regex_search(text, found, std::regex("listening on 127.0.0.1:([0-9]+)"))) {
                address = "127.0.0.1:" + found[1].str();
                return;
            }
            if (ended()) return;  // as its options say
            std::this_thread::sleep_for(10ms);
        }
        ADD_FAILURE() << "the relay did not start: " << contentsOf(log);
    }
    RelayProcess(const RelayProcess&) = delete;
    RelayProcess& operator=(const RelayProcess&) = delete;
    ~RelayProcess() {
        if (pid > 0 && !ended()) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        std::filesystem::remove_all(std::filesystem::path(log).parent_path());
    }

    void signal(int number) const { kill(pid, number); }
    // Its exit status, once it has ended.
    std::optional<int> ended() {
        int status = 0;
        if (!exitStatus && waitpid(pid, &status, WNOHANG) == pid)
            exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exitStatus;
    }
    std::string logText() const { return contentsOf(log); }

    std::string address;

private:
    pid_t pid = -1;
    std::string log;
    std::optional<int> exitStatus;
};

class DrainTest : public testing::Test {
protected:
    RecordingClient& addPlayer() {
        RecordingClient& player =
            players.emplace_back(relay::ClientConfig{relay->address, "app", "1", "player"});
        EXPECT_EQ(await(player, player.connect()), Error::None);
        return player;
    }

    void start(const std::vector<std::string>& options) { relay.emplace(options); }

    void serviceAll() {
        for (RecordingClient& player : players)
            player.service();
        std::this_thread::sleep_for(5ms);
    }
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kPatience) {
        for (const auto end = std::chrono::steady_clock::now() + limit;
             std::chrono::steady_clock::now() < end && !done();) {
            serviceAll();
        }
        return done();
    }
    Error await(RecordingClient& player, bool sent) {
        EXPECT_TRUE(sent);
        player.answer.reset();
        EXPECT_TRUE(runUntil([&] { return player.answer.has_value(); }));
        return player.answer.value_or(Error::TimedOut);
    }
    // Two players in a listed room, as a search that found the other's room leaves them.
    std::pair<RecordingClient&, RecordingClient&> addMatch() {
        RecordingClient& creator = addPlayer();
        RecordingClient& joiner = addPlayer();
        EXPECT_EQ(await(creator, creator.opCreateRoom("", listed)), Error::None);
        EXPECT_EQ(await(joiner, joiner.opJoinRandomRoom(search)), Error::None);
        return {creator, joiner};
    }
    void drain() {
        relay->signal(SIGTERM);
        ASSERT_TRUE(runUntil([&] { return relay->logText().find("draining") != std::string::npos; }, 2s));
    }

    const relay::RoomOptions listed{.lobbyName = "lobby",
                                    .playerTtl = std::chrono::milliseconds(60s),
                                    .emptyRoomTtl = std::chrono::milliseconds(10s)};
    const relay::RoomSearch search{.lobbyName = "lobby"};
    std::optional<RelayProcess> relay;
    std::list<RecordingClient> players;
};

TEST_F(DrainTest, SeatsNobodyNewAndStopsWhenTheMatchUnderWayHasEnded) {
    start({});
    const auto match = addMatch();
    RecordingClient& creator = match.first;
    RecordingClient& joiner = match.second;
    RecordingClient& waiting = addPlayer();
    ASSERT_EQ(await(waiting, waiting.opCreateRoom("", listed)), Error::None);
    drain();

    // Nobody meets the player who waits, nor a new one: a search finds nothing, and a room created now
    // stays out of the lobby.
    RecordingClient& searcher = addPlayer();
    EXPECT_EQ(await(searcher, searcher.opJoinRandomRoom(search)), Error::NoMatchFound);
    EXPECT_EQ(await(searcher, searcher.opCreateRoom("", listed)), Error::None);
    RecordingClient& another = addPlayer();
    EXPECT_EQ(await(another, another.opJoinRandomRoom(search)), Error::NoMatchFound);

    // The match goes on, and the relay stays until it is over, however many rooms wait alone.
    ASSERT_TRUE(creator.opRaiseEvent(3, relay::Table().put(1, 7)));
    EXPECT_TRUE(runUntil([&] { return !joiner.received(3).empty(); }));
    EXPECT_FALSE(relay->ended());
    EXPECT_FALSE(runUntil([&] { return relay->ended().has_value(); }, 1s));
    // A player who leaves decides the match.
    EXPECT_EQ(await(creator, creator.opLeaveRoom()), Error::None);
    EXPECT_TRUE(runUntil([&] { return std::ranges::count(joiner.comingsAndGoings, "1 left") == 1; }));
    EXPECT_TRUE(runUntil([&] { return relay->ended().has_value(); }, 3s)) << relay->logText();
    EXPECT_EQ(relay->ended(), 0);
    EXPECT_THAT(relay->logText(), testing::HasSubstr("drained: no match is under way"));
}

TEST_F(DrainTest, TheLimitOrASecondSignalStopsItWithTheMatchUnderWay) {
    for (const bool secondSignal : {false, true}) {
        SCOPED_TRACE(secondSignal ? "a second signal" : "the limit");
        players.clear();
        start({"--drain-seconds", secondSignal ? "600" : "1"});
        addMatch();
        const auto began = std::chrono::steady_clock::now();
        drain();
        if (secondSignal) relay->signal(SIGTERM);
        EXPECT_TRUE(runUntil([&] { return relay->ended().has_value(); }, 4s)) << relay->logText();
        EXPECT_EQ(relay->ended(), 0);
        if (!secondSignal) {
            EXPECT_GE(std::chrono::steady_clock::now() - began, 900ms);
        }
        EXPECT_THAT(relay->logText(),
                    testing::HasSubstr(secondSignal ? "stopping at once" : "the drain's limit is reached"));
    }
}

TEST_F(DrainTest, RefusesALimitThatIsNotANumberOfSeconds) {
    for (const char* limit : {"-1", "ten", "100000"}) {
        start({"--drain-seconds", limit});
        EXPECT_EQ(relay->ended(), 2) << limit;
    }
}

}  // namespace
