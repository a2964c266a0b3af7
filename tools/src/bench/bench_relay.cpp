// One relay process carries 1,000 matches on loopback. The time measured runs from the sender's opRaiseEvent
// to the receiver's callback, so it includes this program's own delays in serving 2,000 clients.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <queue>
#include <random>
#include <thread>

#include "relay/server/Server.h"
#include "tests/rig/RecordingClient.h"
#include "tools/src/bench/Bench.h"

namespace {

using Seconds = std::chrono::duration<double>;

constexpr int kMatchCount = 1000;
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

struct Player : RecordingClient {
    using RecordingClient::RecordingClient;

    int sentToIt = 0;
    int arrived = 0;
};

// The server, in a process of its own.
class RelayProcess {
public:
    RelayProcess() {
        int ends[2];
        if (pipe(ends) != 0 || (pid = fork()) < 0) std::exit(EXIT_FAILURE);
        if (pid == 0) serve(ends[1]);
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
    [[noreturn]] static void serve(int report) {
        const pid_t parent = getppid();
        const auto server = relay::Server::start({.port = 0});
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
        for (int i = 0; i < 2 * kMatchCount; ++i) {
            Player& player =
                players.emplace_back(relay::ClientConfig{.server = server, .localAddress = addressOf(i)});
            if (!await(player, player.connect())) return false;
            if (!await(player, player.opJoinRoom(std::to_string(i / 2), relay::RoomOptions{}))) return false;
        }
        return true;
    }

    void play() {
        std::mt19937 random(1);
        std::priority_queue<Due> agenda;
        const double start = now();
        for (int match = 0; match < kMatchCount; ++match) {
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
                      engine::format("of %ld in %d matches, %.0f a second", sent, kMatchCount,
                                     kMatchCount * kEventsPerTurn / kTurnTime));
        report.figure("lost", static_cast<double>(std::ranges::count(players, false, &Player::connected)), 0,
                      "connections", engine::format("of %zu", players.size()));
        report.figure("forwarding time, 99th percentile", bench::percentile(delaysMs, 99), kBudgetMs, "ms",
                      engine::format("median %.2f ms", bench::percentile(delaysMs, 50)));
    }

private:
    struct Due {
        bool operator<(const Due& other) const { return time > other.time; }

        double time;
        int match;
        int eventNr;
    };

    bool await(Player& player, bool requested) {
        player.answer.reset();
        while (requested && !player.answer && !player.connectionError) {
            player.service();
            serviceAll();
        }
        return player.answer == relay::Error::None;
    }

    // Returns the match's next event.
    Due raise(Due due) {
        const Step step = stepOfTurn(due.eventNr % kEventsPerTurn);
        const int side = (due.eventNr / kEventsPerTurn + (step.byMover ? 0 : 1)) % 2;
        Player& receiver = players[2 * due.match + 1 - side];
        relay::Table content;
        for (int key = 0; key < step.valueCount; ++key) {
            content.put(key, 0.5F);
        }
        if (receiver.sentToIt == receiver.arrived) awaited.push_back(&receiver);
        content.put(kSequenceKey, receiver.sentToIt++).put(kSentAtKey, now());
        players[2 * due.match + side].opRaiseEvent(1, content);
        ++sent;
        return {due.time + step.pauseAfter, due.match, due.eventNr + 1};
    }

    void serviceAll() {
        for (Player* player : awaited) {
            service(*player);
        }
        const double idleGap = kIdleServiceInterval / (2 * kMatchCount);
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
    std::vector<Player*> awaited;  // an event is on its way to these
    std::size_t nextIdle = 0;
    double idleServedUntil = 0;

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
    const RelayProcess server;
    Load load;
    bench::Report report("relay");
    if (report.require(load.seatPlayers(server.address()), "seat every player")) {
        load.play();
        load.addFigures(report);
    }
    return report.exitStatus();
}
