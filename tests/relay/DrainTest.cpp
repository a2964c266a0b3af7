// The relay program drained before an upgrade: on SIGTERM it seats nobody new, lets the match under way end,
// and then stops; the limit of its settings, or a second signal, stops it sooner.
#include <signal.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <list>
#include <thread>

#include <gmock/gmock.h>

#include "tests/relay/RelayProcess.h"
#include "tests/rig/RecordingClient.h"
#include "tests/rig/RedisStore.h"

using namespace std::chrono_literals;
using relay::Error;

namespace {

constexpr auto kPatience = 12s;

class DrainTest : public testing::Test {
protected:
    RecordingClient& addPlayer() { return addPlayerAt(relay->address); }
    // A player who reaches `server`, from an address of this machine that `from` names, or else from any.
    RecordingClient& addPlayerAt(const std::string& server, const std::string& from = {}) {
        RecordingClient& player = players.emplace_back(relay::ClientConfig{
            .server = server, .appId = "app", .appVersion = "1", .userName = "player", .localAddress = from});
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

// Three relay programs of one region, on a Redis with a password that each reads from its settings file: one
// of them is drained while matches are under way on all three, and started again.
class DrainedRegionOfPrograms : public DrainTest {
protected:
    struct Match {
        RecordingClient* host;
        RecordingClient* guest;
        int process;
        int turnsPlayed = 0;
        bool over = false;
    };

    DrainedRegionOfPrograms() {
        char made[] = "/tmp/relay-region-XXXXXX";
        folder = mkdtemp(made);
        settings = folder + "/server.conf";
        std::ofstream(settings) << "BRIMSTALL_RELAY_LOBBY=unix://:" << kPassword << "@" << store.address()
                                << '\n';
        for (std::optional<RelayProcess>& process : processes)
            process.emplace(std::vector<std::string>{}, settings);
    }
    ~DrainedRegionOfPrograms() override { std::filesystem::remove_all(folder); }

    // Each player from an address of its own, as players are, so that none reaches the bounds of one address.
    RecordingClient& addPlayerAt(int process) {
        return DrainTest::addPlayerAt(processes[process]->address,
                                      "127.0.2." + std::to_string(++addresses % kAddresses + 1));
    }

    // A player who waits in a listed room of its own level on that process.
    RecordingClient& hostAt(int process, int level) {
        RecordingClient& host = addPlayerAt(process);
        EXPECT_EQ(await(host, host.opCreateRoom("", roomOf(level))), Error::None);
        return host;
    }

    // The host on `process`; the guest reaches the next one and is sent to the host's.
    void startMatch(int process) {
        const int level = ++levels;
        RecordingClient& host = hostAt(process, level);
        RecordingClient& guest = addPlayerAt((process + 1) % kProcesses);
        ASSERT_EQ(await(guest, guest.opJoinRandomRoom(searchFor(level))), Error::None);
        EXPECT_EQ(guest.server(), processes[process]->address);
        ASSERT_EQ(guest.room().name, host.room().name);
        matches.push_back({&host, &guest, process});
    }

    // A turn in every match under way, seen by the other player, who answers it.
    void playATurn() {
        for (Match& match : matches) {
            if (match.over) continue;
            ++match.turnsPlayed;
            match.host->opRaiseEvent(kTurn, relay::Table().put(1, match.turnsPlayed), true);
            match.guest->opRaiseEvent(kAnswer, relay::Table().put(1, match.turnsPlayed));
        }
        const auto seen = [](const RecordingClient& player, std::uint8_t code, int count) {
            return player.received(code).size() == static_cast<std::size_t>(count);
        };
        ASSERT_TRUE(runUntil([&] {
            return std::ranges::all_of(matches, [&](const Match& match) {
                return seen(*match.guest, kTurn, match.turnsPlayed) &&
                       seen(*match.host, kAnswer, match.turnsPlayed);
            });
        }));
    }

    // The host's last stroke decides the match; both leave and hang up, as the game does.
    void endMatchesOf(int process) {
        for (Match& match : matches) {
            if (match.over || match.process != process) continue;
            match.host->opRaiseEvent(kDecided, {}, true);
            ASSERT_TRUE(runUntil([&] { return !match.guest->received(kDecided).empty(); }));
            for (RecordingClient* player : {match.guest, match.host}) {
                EXPECT_EQ(await(*player, player->opLeaveRoom()), Error::None);
                player->disconnect();
            }
            match.over = true;
        }
    }

    relay::RoomOptions roomOf(int level) const {
        relay::RoomOptions options = listed;
        options.properties = {{"level", level}};
        options.propertiesListedInLobby = {"level"};
        return options;
    }
    static relay::RoomSearch searchFor(int level) {
        return {.lobbyName = "lobby", .filter = "level = " + std::to_string(level)};
    }

    static constexpr int kProcesses = 3;
    static constexpr int kMatchesEach = 17;
    static constexpr int kAddresses = 250;
    static constexpr std::uint8_t kTurn = 3;
    static constexpr std::uint8_t kAnswer = 5;
    static constexpr std::uint8_t kDecided = 4;
    static constexpr const char* kPassword = "a-password-of-the-region";
    RedisStore store{kPassword};
    std::string folder;
    std::string settings;
    std::array<std::optional<RelayProcess>, kProcesses> processes;
    std::vector<Match> matches;
    int levels = 0;
    int addresses = 0;
};

TEST_F(DrainedRegionOfPrograms, ADrainedProcessLetsItsMatchesEndSendsSearchesOnAndTakesPlayersOnceBack) {
    for (int process = 0; process < kProcesses; ++process) {
        for (int i = 0; i < kMatchesEach; ++i)
            startMatch(process);
    }
    playATurn();
    RecordingClient& waitingHere = hostAt(0, ++levels);
    RecordingClient& waitingThere = hostAt(1, ++levels);
    const std::uint16_t port = processes[0]->port;
    processes[0]->signal(SIGTERM);
    ASSERT_TRUE(runUntil([&] { return processes[0]->logText().find("draining") != std::string::npos; }, 2s));

    // Its rooms have left the region's lobby, and its searchers are sent to the others' rooms.
    RecordingClient& searcher = addPlayerAt(0);
    EXPECT_EQ(await(searcher, searcher.opJoinRandomRoom(searchFor(levels - 1))), Error::NoMatchFound);
    EXPECT_EQ(await(searcher, searcher.opJoinRandomRoom(searchFor(levels))), Error::None);
    EXPECT_EQ(searcher.server(), processes[1]->address);
    EXPECT_EQ(searcher.room().name, waitingThere.room().name);
    matches.push_back({&waitingThere, &searcher, 1});

    // Play goes on everywhere, and the drained process waits for its matches, not for a player alone.
    playATurn();
    EXPECT_FALSE(runUntil([&] { return processes[0]->ended().has_value(); }, 1500ms));
    endMatchesOf(0);
    EXPECT_TRUE(runUntil([&] { return processes[0]->ended().has_value(); }, 5s)) << processes[0]->logText();
    EXPECT_EQ(processes[0]->ended(), 0);
    EXPECT_THAT(processes[0]->logText(), testing::HasSubstr("drained: no match is under way"));
    EXPECT_TRUE(waitingHere.connectionError.has_value());
    playATurn();

    // Started again on its port, it seats players again, its own and those that the others send it.
    processes[0].emplace(std::vector<std::string>{"--port", std::to_string(port)}, settings);
    ASSERT_EQ(processes[0]->port, port);
    for (int i = 0; i < kMatchesEach; ++i) {
        startMatch(0);
        startMatch(2);
    }
    playATurn();
    for (int process = 0; process < kProcesses; ++process)
        endMatchesOf(process);

    EXPECT_EQ(matches.size(), static_cast<std::size_t>(kProcesses * kMatchesEach + 1 + 2 * kMatchesEach));
    for (const Match& match : matches) {
        EXPECT_TRUE(match.over);
        EXPECT_GE(match.turnsPlayed, 1);
        EXPECT_EQ(match.guest->received(kDecided).size(), 1u);
        EXPECT_EQ(match.host->connectionError, std::nullopt);
        EXPECT_EQ(match.guest->connectionError, std::nullopt);
    }
}

}  // namespace
