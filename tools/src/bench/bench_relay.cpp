// One relay process carries 1,000 matches on loopback; then three processes of one region, sharing their
// lobby in one Redis, carry the matches that 2,000 players find by searching, each from the process it
// happened to reach. The time measured runs from the sender's opRaiseEvent to the receiver's callback, so it
// includes this program's own delays in serving 2,000 clients.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <random>
#include <thread>

#include "relay/server/Server.h"
#include "tests/rig/RecordingClient.h"
#include "tests/rig/RedisStore.h"
#include "tools/src/bench/Bench.h"

namespace {

using Seconds = std::chrono::duration<double>;

constexpr int kMatchCount = 1000;
constexpr int kPlayerCount = 2 * kMatchCount;
constexpr int kRegionSize = 3;
constexpr double kPlayTime = 20.0;
constexpr double kGraceTime = 5.0;
constexpr double kMaxLag = 0.5;
constexpr double kBudgetMs = 5.0;

// A turn of ten seconds: three of dragging, reported every frame; the stroke; then each side's report.
constexpr double kFrame = 1.0 / 60;
constexpr int kDragEvents = 180;
constexpr int kEventsPerTurn = kDragEvents + 3;
constexpr double kRollTime = 4.0;
constexpr double kTurnTime = 10.0;
// Players to whom nothing is on its way are still served this often, for pings and acknowledgements.
constexpr double kIdleServiceInterval = 0.05;

// After a stall this program catches up in batches, or it would time its own backlog.
constexpr int kBatchSize = 16;

// A program that never sleeps is the first to be put aside on a busy machine.
constexpr std::chrono::microseconds kBreather{100};

constexpr int kSentAtKey = -1;
constexpr int kSequenceKey = -2;

double now() {
    return Seconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Step {
    bool byMover;
    int valueCount;
    double pauseAfter;
};

Step stepOfTurn(int index) {
    switch (index - kDragEvents) {
        case 0: return {true, 21, kRollTime};
        case 1: return {true, 40, kFrame};
        case 2: return {false, 0, kTurnTime - kRollTime - (kDragEvents + 1) * kFrame};
        default: return {true, 4, kFrame};
    }
}

// As the game searches: a level band of five about its own, in one of its seven rooms.
constexpr int kTopLevel = 12;
constexpr int kRoomKinds = 7;
constexpr int kLevelReach = 3;
constexpr double kSeatBudgetMs = 250;
// Within one room kind, the rooms still waiting at the end are those that no later search admitted, so their
// levels lie at least a band apart; more would mean that a search missed a room of another process.
constexpr int kMostLeftWaiting = kRoomKinds * ((kTopLevel + kLevelReach - 1) / kLevelReach);

struct Player : RecordingClient {
    using RecordingClient::RecordingClient;

    int firstServer = 0;  // the process that it reached first, in a region
    int sentToIt = 0;
    int arrived = 0;
};

// The server, in a process of its own.
class RelayProcess {
public:
    // With a lobby, a process of the region that shares it.
    explicit RelayProcess(const std::string& lobby = {}) {
        int ends[2];
        if (pipe(ends) != 0 || (pid = fork()) < 0) std::exit(EXIT_FAILURE);
        if (pid == 0) serve(ends[1], lobby);
        close(ends[1]);
        if (read(ends[0], &port, sizeof port) != sizeof port) std::exit(EXIT_FAILURE);
        close(ends[0]);
    }

    ~RelayProcess() {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }

    std::string address() const { return "127.0.0.1:" + std::to_string(port); }

private:
    [[noreturn]] static void serve(int report, const std::string& lobby) {
        const pid_t parent = getppid();
        const auto server = relay::Server::start({.port = 0, .regionLobby = lobby});
        const std::uint16_t port = server ? server->port() : 0;
        if (!server || write(report, &port, sizeof port) != sizeof port) _exit(EXIT_FAILURE);
        while (getppid() == parent) {
            server->service(relay::Milliseconds(20));
        }
        _exit(EXIT_SUCCESS);
    }

    pid_t pid = 0;
    std::uint16_t port = 0;
};

// Each player comes from an address of its own, as it would over the internet, since the relay lets one
// address hold only a few connections and rooms.
std::string addressOf(int player) {
    return engine::format("127.1.%d.%d", player / 250, 1 + player % 250);
}

class Load {
public:
    // Players 2n and 2n + 1 share a room.
    bool seatPlayers(const std::string& server) {
        for (int i = 0; i < kPlayerCount; ++i) {
            Player& player = addPlayer(server, i);
            if (!await(player, player.connect())) return false;
            if (!await(player, player.opJoinRoom(std::to_string(i / 2), relay::RoomOptions{}))) return false;
            seats.push_back(&player);
        }
        return true;
    }

    // Each player reaches one of the servers at random and searches as the game does, waiting in a room of
    // its own for others to find when it finds none. Those who have found each other then play.
    bool findMatches(const std::vector<std::string>& servers) {
        std::mt19937 random(1);
        for (int i = 0; i < kPlayerCount; ++i) {
            const int first = std::uniform_int_distribution(0, static_cast<int>(servers.size()) - 1)(random);
            Player& player = addPlayer(servers[first], i);
            player.firstServer = first;
            if (!await(player, player.connect())) return false;
            const int level = std::uniform_int_distribution(1, kTopLevel)(random);
            const int kind = std::uniform_int_distribution(0, kRoomKinds - 1)(random);
            const double start = now();
            if (!searchOrWait(player, level, kind, std::to_string(i))) return false;
            seatTimesMs.push_back(1000 * (now() - start));
        }
        std::map<std::pair<std::string, std::string>, std::vector<Player*>> rooms;
        for (Player& player : players) {
            rooms[{player.server(), player.room().name}].push_back(&player);
        }
        for (const auto& [where, inside] : rooms) {
            if (inside.size() != 2) continue;
            seats.insert(seats.end(), inside.begin(), inside.end());
            metAcross += inside[0]->firstServer != inside[1]->firstServer ? 1 : 0;
        }
        return true;
    }

    void play() {
        std::mt19937 random(1);
        std::priority_queue<Due> agenda;
        const double start = now();
        for (int match = 0; match < matchCount(); ++match) {
            agenda.push({start + std::uniform_real_distribution(0.0, kTurnTime)(random), match, 0});
        }
        const double end = start + kTurnTime + kPlayTime;
        while (now() < end) {
            for (int batch = 0; batch < kBatchSize && agenda.top().time <= now(); ++batch) {
                const Due due = agenda.top();
                agenda.pop();
                agenda.push(raise(due));
            }
            serviceAll();
            if (agenda.top().time > now()) std::this_thread::sleep_for(kBreather);
        }
        while (!awaited.empty() && now() < end + kGraceTime) {
            serviceAll();
        }
        keptPace = agenda.top().time > end - kMaxLag;
    }

    void addFigures(bench::Report& report) const {
        report.require(keptPace, "keep up the rate of events");
        report.figure("lost or out of order", static_cast<double>(sent - std::ssize(delaysMs)), 0, "events",
                      engine::format("of %ld in %d matches, %.0f a second", sent, matchCount(),
                                     matchCount() * kEventsPerTurn / kTurnTime));
        report.figure("lost", static_cast<double>(std::ranges::count(players, false, &Player::connected)), 0,
                      "connections", engine::format("of %zu", players.size()));
        report.figure("forwarding time, 99th percentile", bench::percentile(delaysMs, 99), kBudgetMs, "ms",
                      engine::format("median %.2f ms, 90th percentile %.2f ms",
                                     bench::percentile(delaysMs, 50), bench::percentile(delaysMs, 90)));
    }

    void addMatchmakingFigures(bench::Report& report) const {
        report.require(metAcross > 0, "bring together players who reached different processes");
        report.figure("players left waiting", static_cast<double>(kPlayerCount - std::ssize(seats)),
                      kMostLeftWaiting, "players",
                      engine::format("%d matches, %d of them between players who reached different processes",
                                     matchCount(), metAcross));
        report.figure("time to a seat, 99th percentile", bench::percentile(seatTimesMs, 99), kSeatBudgetMs,
                      "ms", engine::format("median %.2f ms", bench::percentile(seatTimesMs, 50)));
    }

private:
    struct Due {
        bool operator<(const Due& other) const { return time > other.time; }

        double time;
        int match;
        int eventNr;
    };

    int matchCount() const { return static_cast<int>(seats.size() / 2); }

    Player& addPlayer(const std::string& server, int index) {
        return players.emplace_back(relay::ClientConfig{.server = server, .localAddress = addressOf(index)});
    }

    std::optional<relay::Error> answerTo(Player& player, bool requested) {
        player.answer.reset();
        while (requested && !player.answer && !player.connectionError) {
            player.service();
            serviceAll();
        }
        return player.answer;
    }

    bool await(Player& player, bool requested) { return answerTo(player, requested) == relay::Error::None; }

    bool searchOrWait(Player& player, int level, int kind, const std::string& name) {
        const relay::RoomSearch search{"mylobby", 2,
                                       engine::format("C0 > %d AND C0 < %d AND C1 = %d", level - kLevelReach,
                                                      level + kLevelReach, kind)};
        const relay::RoomOptions room{.properties = {{"C0", level}, {"C1", kind}},
                                      .propertiesListedInLobby = {"C0", "C1"},
                                      .lobbyName = "mylobby",
                                      .playerTtl = relay::Milliseconds(60000),
                                      .emptyRoomTtl = relay::Milliseconds(10000)};
        for (;;) {
            const auto found = answerTo(player, player.opJoinRandomRoom(search));
            if (found != relay::Error::NoMatchFound) return found == relay::Error::None;
            // Refused with SearchAgain when a room that the search would have found has appeared since.
            const auto created = answerTo(player, player.opCreateRoom(name, room));
            if (created != relay::Error::SearchAgain) return created == relay::Error::None;
        }
    }

    // Returns the match's next event.
    Due raise(Due due) {
        const Step step = stepOfTurn(due.eventNr % kEventsPerTurn);
        const int side = (due.eventNr / kEventsPerTurn + (step.byMover ? 0 : 1)) % 2;
        Player& receiver = *seats[2 * due.match + 1 - side];
        relay::Table content;
        for (int key = 0; key < step.valueCount; ++key) {
            content.put(key, 0.5F);
        }
        if (receiver.sentToIt == receiver.arrived) awaited.push_back(&receiver);
        content.put(kSequenceKey, receiver.sentToIt++).put(kSentAtKey, now());
        seats[2 * due.match + side]->opRaiseEvent(1, content);
        ++sent;
        return {due.time + step.pauseAfter, due.match, due.eventNr + 1};
    }

    void serviceAll() {
        for (Player* player : awaited) {
            service(*player);
        }
        const double idleGap =
            kIdleServiceInterval / static_cast<double>(std::max<std::size_t>(players.size(), 1));
        idleServedUntil = std::max(idleServedUntil, now() - kBatchSize * idleGap);
        for (const double until = now(); idleServedUntil < until; idleServedUntil += idleGap) {
            service(players[nextIdle++ % players.size()]);
        }
        std::erase_if(awaited, [](const Player* player) { return player->arrived == player->sentToIt; });
    }

    void service(Player& player) {
        player.service();
        for (const RecordingClient::Event& event : player.events) {
            if (event.content.get<int>(kSequenceKey) != player.arrived++) continue;
            delaysMs.push_back(1000 * (now() - event.content.get<double>(kSentAtKey).value_or(0)));
        }
        player.events.clear();
    }

    std::deque<Player> players;
    std::vector<Player*> seats;    // players 2n and 2n + 1 play each other
    std::vector<Player*> awaited;  // an event is on its way to these
    std::size_t nextIdle = 0;
    double idleServedUntil = 0;
    int metAcross = 0;
    std::vector<double> seatTimesMs;

    long sent = 0;
    bool keptPace = false;
    std::vector<double> delaysMs;
};

// Each player has a socket, and the usual limit is 1,024.
void allowManySockets() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

int main() {
    allowManySockets();
    bench::Report single("relay");
    {
        const RelayProcess server;
        Load load;
        if (single.require(load.seatPlayers(server.address()), "seat every player")) {
            load.play();
            load.addFigures(single);
        }
    }
    bench::Report region("relay region");
    {
        const RedisStore lobby;
        std::vector<std::unique_ptr<RelayProcess>> processes;
        std::vector<std::string> servers;
        servers.reserve(kRegionSize);
        for (int i = 0; i < kRegionSize; ++i) {
            servers.push_back(
                processes.emplace_back(std::make_unique<RelayProcess>(lobby.address()))->address());
        }
        Load load;
        if (region.require(load.findMatches(servers), "seat every player")) {
            load.addMatchmakingFigures(region);
            load.play();
            load.addFigures(region);
        }
    }
    return single.exitStatus() == EXIT_SUCCESS ? region.exitStatus() : EXIT_FAILURE;
}
