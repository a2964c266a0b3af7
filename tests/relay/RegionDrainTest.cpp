#include "tests/relay/RelayFixture.h"
#include "tests/rig/RedisStore.h"

using namespace relay;

namespace {

constexpr int kProcessCount = 3;
// Fifty-one matches are under way when the first process is drained.
constexpr int kMatchesPerProcess = 17;

}  // namespace

// A region upgraded one process at a time: each is drained while matches are under way on all of them, and
// started again once its own are over.
class DrainedRegion : public RelayFixture {
protected:
    struct Match {
        Player* host;
        Player* guest;
        int process;
        int turnsPlayed = 0;
        bool over = false;
    };

    DrainedRegion() {
        for (int i = 0; i < kProcessCount; ++i) {
            processes.push_back(
                &otherServices.emplace_back(clock, ServerConfig{.regionLobby = store.address()}));
        }
    }

    Player& addPlayerAt(int process) {
        // Each from an address of its own, as players are, so that none reaches the bounds of one address.
        return addConnectedPlayerAt(*processes[process], "127.0.1." + std::to_string(++addresses % 250 + 1));
    }

    // A player who waits in a listed room of its own level on that process.
    Player& hostAt(int process, int level) {
        Player& host = addPlayerAt(process);
        EXPECT_EQ(await(host, host.opJoinRandomRoom(search(filterFor(level)))), Error::NoMatchFound);
        EXPECT_EQ(await(host, host.opCreateRoom("", listedRoom(level))), Error::None);
        return host;
    }

    // The host on `process`, the guest found it from the next one.
    void startMatch(int process) {
        const int level = ++levels;
        Player& host = hostAt(process, level);
        Player& guest = addPlayerAt((process + 1) % kProcessCount);
        ASSERT_EQ(await(guest, guest.opJoinRandomRoom(search(filterFor(level)))), Error::None);
        ASSERT_EQ(guest.room().name, host.room().name);
        matches.push_back({&host, &guest, process});
    }

    // A turn in every match under way, each seen by the other player.
    void playATurn() {
        for (Match& match : matches) {
            if (!match.over) match.host->opRaiseEvent(kTurn, Table().put(1, ++match.turnsPlayed), true);
        }
        ASSERT_TRUE(runUntil([&] {
            return std::ranges::all_of(matches, [&](const Match& match) {
                return match.guest->received(kTurn).size() == static_cast<std::size_t>(match.turnsPlayed);
            });
        }));
    }

    // The host's last stroke decides the match; both leave.
    void endMatchesOf(int process) {
        for (Match& match : matches) {
            if (match.over || match.process != process) continue;
            match.host->opRaiseEvent(kDecided, {}, true);
            ASSERT_TRUE(runUntil([&] { return !match.guest->received(kDecided).empty(); }));
            // As the game does: it leaves, then hangs up.
            for (Player* player : {match.guest, match.host}) {
                EXPECT_EQ(await(*player, player->opLeaveRoom()), Error::None);
                player->disconnect();
            }
            match.over = true;
        }
    }

    static std::string filterFor(int level) { return "level = " + std::to_string(level); }

    static constexpr std::uint8_t kTurn = 3;
    static constexpr std::uint8_t kDecided = 4;
    RedisStore store;
    std::vector<LoopbackRelay*> processes;
    std::vector<Match> matches;
    int levels = 0;
    int addresses = 0;
};

TEST_F(DrainedRegion, EveryMatchEndsByItsOwnStrokesWhileEachProcessIsUpgraded) {
    for (int process = 0; process < kProcessCount; ++process) {
        for (int i = 0; i < kMatchesPerProcess; ++i)
            startMatch(process);
    }
    for (int drained = 0; drained < kProcessCount; ++drained) {
        SCOPED_TRACE("draining process " + std::to_string(drained));
        const int other = (drained + 1) % kProcessCount;
        Player& waitingHere = hostAt(drained, ++levels);
        Player& waitingThere = hostAt(other, ++levels);
        Server& server = processes[drained]->server();
        server.drain();

        // The process's rooms have left the region's lobby; its searchers are sent to the others' rooms.
        Player& searcher = addPlayerAt(drained);
        EXPECT_EQ(await(searcher, searcher.opJoinRandomRoom(search(filterFor(levels - 1)))),
                  Error::NoMatchFound);
        EXPECT_EQ(await(searcher, searcher.opJoinRandomRoom(search(filterFor(levels)))), Error::None);
        EXPECT_EQ(searcher.server(), processes[other]->address());
        EXPECT_EQ(searcher.room().name, waitingThere.room().name);
        matches.push_back({&waitingThere, &searcher, other});

        // Play goes on everywhere, and the drained process waits for its matches, not for a lone host.
        playATurn();
        EXPECT_FALSE(server.isDrained());
        endMatchesOf(drained);
        EXPECT_TRUE(server.isDrained());
        EXPECT_EQ(await(waitingHere, waitingHere.opLeaveRoom()), Error::None);
        playATurn();
        processes[drained]->restart();
        for (int i = 0; i < kMatchesPerProcess; ++i)
            startMatch(drained);
        playATurn();
    }
    playATurn();
    for (int process = 0; process < kProcessCount; ++process)
        endMatchesOf(process);
    run(500ms);

    EXPECT_EQ(matches.size(), static_cast<std::size_t>(kProcessCount * (2 * kMatchesPerProcess + 1)));
    for (const Match& match : matches) {
        EXPECT_TRUE(match.over);
        EXPECT_GE(match.turnsPlayed, 1);
        EXPECT_EQ(match.guest->received(kDecided).size(), 1u);
        EXPECT_EQ(match.host->connectionError, std::nullopt);
        EXPECT_EQ(match.guest->connectionError, std::nullopt);
    }
}
