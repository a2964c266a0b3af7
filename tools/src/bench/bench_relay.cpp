// One relay process carries 1,000 matches on loopback, and then 2,000, each beside a forwarder on bare ENet
// that carries as many in the same run. The players of those matches are spread over processes of their own,
// so that they keep pace with any forwarder. Then three processes of one region, sharing their lobby in one
// Redis, carry the matches that 2,000 players find by searching, each from the process it happened to reach.
// The time measured runs from the sender's opRaiseEvent to the receiver's callback, so it includes the
// players' own delays in serving their connections.

#include <poll.h>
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
#include "tools/src/bench/relay/BareForwarder.h"
#include "tools/src/bench/relay/BareSeat.h"
#include "tools/src/bench/relay/Seat.h"

namespace {

using bench::Seat;
using Seconds = std::chrono::duration<double>;

// 18,300 and 36,600 events a second.
constexpr struct {
    int matches;
    double budgetMs;
} kLoads[] = {{1000, 2.0}, {2000, 5.0}};
constexpr int kRegionMatches = 1000;
constexpr int kRegionSize = 3;
constexpr double kRegionBudgetMs = 5.0;
// Enough processes that none of them falls behind at the highest rate.
constexpr int kMatchesPerClientProcess = 250;

constexpr double kPlayTime = 20.0;
constexpr double kGraceTime = 5.0;
constexpr double kMaxLag = 0.5;

// A turn of ten seconds: three of dragging, reported every frame; the stroke; then each side's report.
constexpr double kFrame = 1.0 / 60;
constexpr int kDragEvents = 180;
constexpr int kEventsPerTurn = kDragEvents + 3;
constexpr double kRollTime = 4.0;
constexpr double kTurnTime = 10.0;
// Players to whom nothing is on its way are still served this often, for pings and acknowledgements.
constexpr double kIdleServiceInterval = 0.05;

// After a stall the players catch up in batches, or they would time their own backlog.
constexpr int kBatchSize = 16;

// A program that never sleeps is the first to be put aside on a busy machine.
constexpr std::chrono::microseconds kBreather{100};

constexpr int kSentAtKey = -1;
constexpr int kSequenceKey = -2;

double now() {
    return Seconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double eventsPerSecond(int matches) {
    return matches * kEventsPerTurn / kTurnTime;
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

bool writeAll(int to, const void* data, std::size_t size) {
    for (const auto* next = static_cast<const char*>(data); size > 0;) {
        const ssize_t written = write(to, next, size);
        if (written <= 0) return false;
        next += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool readAll(int from, void* data, std::size_t size) {
    for (auto* next = static_cast<char*>(data); size > 0;) {
        const ssize_t got = read(from, next, size);
        if (got <= 0) return false;
        next += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// What the players of some matches found.
struct Outcome {
    void add(const Outcome& other) {
        sent += other.sent;
        connections += other.connections;
        lost += other.lost;
        keptPace &= other.keptPace;
        delaysMs.insert(delaysMs.end(), other.delaysMs.begin(), other.delaysMs.end());
    }

    bool writeTo(int to) const {
        const std::size_t count = delaysMs.size();
        return writeAll(to, &sent, sizeof sent) && writeAll(to, &connections, sizeof connections) &&
               writeAll(to, &lost, sizeof lost) && writeAll(to, &keptPace, sizeof keptPace) &&
               writeAll(to, &count, sizeof count) && writeAll(to, delaysMs.data(), count * sizeof(double));
    }

    bool readFrom(int from) {
        std::size_t count = 0;
        if (!readAll(from, &sent, sizeof sent) || !readAll(from, &connections, sizeof connections) ||
            !readAll(from, &lost, sizeof lost) || !readAll(from, &keptPace, sizeof keptPace) ||
            !readAll(from, &count, sizeof count)) {
            return false;
        }
        delaysMs.resize(count);
        return readAll(from, delaysMs.data(), count * sizeof(double));
    }

    long sent = 0;
    long connections = 0;
    long lost = 0;  // connections
    bool keptPace = true;
    std::vector<double> delaysMs;
};

struct Player : RecordingClient {
    using RecordingClient::RecordingClient;

    int firstServer = 0;  // the process that it reached first, in a region
};

class RelaySeat : public Seat {
public:
    explicit RelaySeat(relay::ClientConfig config) : client(std::move(config)) {}

    void raise(const relay::Table& content) override { client.opRaiseEvent(1, content); }

    void service(std::vector<relay::Table>& arrivals) override {
        client.service();
        for (RecordingClient::Event& event : client.events) {
            arrivals.push_back(std::move(event.content));
        }
        client.events.clear();
    }

    bool isConnected() const override { return client.connected; }

    Player client;
};

enum class Forwarder { Relay, Bare };

// A forwarder, in a process of its own.
class ForwarderProcess {
public:
    // With a lobby, a relay process of the region that shares it.
    explicit ForwarderProcess(Forwarder kind, const std::string& lobby = {}) {
        int ends[2];
        if (pipe(ends) != 0 || (pid = fork()) < 0) std::exit(EXIT_FAILURE);
        if (pid == 0) {
            close(ends[0]);
            kind == Forwarder::Relay ? serveRelay(ends[1], lobby) : serveBare(ends[1]);
        }
        close(ends[1]);
        if (read(ends[0], &port, sizeof port) != sizeof port) std::exit(EXIT_FAILURE);
        close(ends[0]);
    }
    ForwarderProcess(const ForwarderProcess&) = delete;
    ForwarderProcess& operator=(const ForwarderProcess&) = delete;

    ~ForwarderProcess() {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }

    std::string address() const { return "127.0.0.1:" + std::to_string(port); }

private:
    static constexpr int kPatienceMs = 20;

    [[noreturn]] static void serveRelay(int report, const std::string& lobby) {
        const pid_t parent = getppid();
        const auto server = relay::Server::start({.port = 0, .regionLobby = lobby});
        const std::uint16_t port = server ? server->port() : 0;
        if (!server || write(report, &port, sizeof port) != sizeof port) _exit(EXIT_FAILURE);
        while (getppid() == parent) {
            server->service(relay::Milliseconds(kPatienceMs));
        }
        _exit(EXIT_SUCCESS);
    }

    [[noreturn]] static void serveBare(int report) {
        const pid_t parent = getppid();
        bench::BareForwarder forwarder;
        const std::uint16_t port = forwarder.listen();
        if (port == 0 || write(report, &port, sizeof port) != sizeof port) _exit(EXIT_FAILURE);
        while (getppid() == parent) {
            forwarder.service(kPatienceMs);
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

// Plays the matches of the seats given: 2n and 2n + 1 play each other.
class Matches {
public:
    void add(Seat& seat) {
        seats.push_back(&seat);
        keepServing(seat);
    }
    // A player outside the matches, still served as its own device would serve it.
    void keepServing(Seat& seat) { everyone.push_back(&seat); }
    int count() const { return static_cast<int>(seats.size() / 2); }

    // Serves each seat now and then, and those to which an event is on its way at once.
    void service() {
        for (Seat* seat : awaited) {
            service(*seat);
        }
        const double idleGap =
            kIdleServiceInterval / static_cast<double>(std::max<std::size_t>(everyone.size(), 1));
        idleServedUntil = std::max(idleServedUntil, now() - kBatchSize * idleGap);
        for (const double until = now(); idleServedUntil < until && !everyone.empty();
             idleServedUntil += idleGap) {
            service(*everyone[nextIdle++ % everyone.size()]);
        }
        std::erase_if(awaited, [](const Seat* seat) { return seat->arrived == seat->sentToIt; });
    }

    void play(unsigned seed) {
        std::mt19937 random(seed);
        std::priority_queue<Due> agenda;
        const double start = now();
        for (int match = 0; match < count(); ++match) {
            agenda.push({start + std::uniform_real_distribution(0.0, kTurnTime)(random), match, 0});
        }
        const double end = start + kTurnTime + kPlayTime;
        while (now() < end) {
            for (int batch = 0; batch < kBatchSize && agenda.top().time <= now(); ++batch) {
                const Due due = agenda.top();
                agenda.pop();
                agenda.push(raise(due));
            }
            service();
            if (agenda.top().time > now()) std::this_thread::sleep_for(kBreather);
        }
        while (!awaited.empty() && now() < end + kGraceTime) {
            service();
        }
        found.keptPace = agenda.top().time > end - kMaxLag;
        found.connections = std::ssize(everyone);
        found.lost = std::ranges::count(everyone, false, &Seat::isConnected);
    }

    const Outcome& outcome() const { return found; }

private:
    struct Due {
        bool operator<(const Due& other) const { return time > other.time; }

        double time;
        int match;
        int eventNr;
    };

    // Returns the match's next event.
    Due raise(Due due) {
        const Step step = stepOfTurn(due.eventNr % kEventsPerTurn);
        const int side = (due.eventNr / kEventsPerTurn + (step.byMover ? 0 : 1)) % 2;
        Seat& receiver = *seats[2 * due.match + 1 - side];
        relay::Table content;
        for (int key = 0; key < step.valueCount; ++key) {
            content.put(key, 0.5F);
        }
        if (receiver.sentToIt == receiver.arrived) awaited.push_back(&receiver);
        content.put(kSequenceKey, receiver.sentToIt++).put(kSentAtKey, now());
        seats[2 * due.match + side]->raise(content);
        ++found.sent;
        return {due.time + step.pauseAfter, due.match, due.eventNr + 1};
    }

    void service(Seat& seat) {
        arrivals.clear();
        seat.service(arrivals);
        for (const relay::Table& content : arrivals) {
            if (content.get<int>(kSequenceKey) != seat.arrived++) continue;
            found.delaysMs.push_back(1000 * (now() - content.get<double>(kSentAtKey).value_or(0)));
        }
    }

    std::vector<Seat*> seats;     // 2n and 2n + 1 play each other
    std::vector<Seat*> everyone;  // served now and then
    std::vector<Seat*> awaited;   // an event is on its way to these
    std::vector<relay::Table> arrivals;
    std::size_t nextIdle = 0;
    double idleServedUntil = 0;
    Outcome found;
};

// Serves `seat`, and the others now and then, until `done` or for a connection's time at most.
template <class Done>
bool serveUntil(Matches& matches, Seat& seat, Done done) {
    const double deadline = now() + Seconds(relay::kSilenceLimit).count();
    std::vector<relay::Table> ignored;
    while (!done() && now() < deadline) {
        seat.service(ignored);
        matches.service();
        std::this_thread::sleep_for(kBreather);
    }
    return done();
}

std::optional<relay::Error> answerTo(Matches& matches, RelaySeat& seat, bool requested) {
    seat.client.answer.reset();
    if (requested) {
        serveUntil(matches, seat, [&] { return seat.client.answer || seat.client.connectionError; });
    }
    return seat.client.answer;
}

bool await(Matches& matches, RelaySeat& seat, bool requested) {
    return answerTo(matches, seat, requested) == relay::Error::None;
}

// The two players of each match, from `first` on, seated at the forwarder.
std::vector<std::unique_ptr<Seat>> seatPlayers(Forwarder kind, const std::string& server, int first,
                                               int count, Matches& matches) {
    std::vector<std::unique_ptr<Seat>> seats;
    const auto forwarder = relay::resolve(server.substr(0, server.find(':')),
                                          *relay::parsePort(server.substr(server.find(':') + 1)));
    for (int player = 2 * first; player < 2 * (first + count); ++player) {
        if (kind == Forwarder::Relay) {
            auto seat = std::make_unique<RelaySeat>(
                relay::ClientConfig{.server = server, .localAddress = addressOf(player)});
            if (!await(matches, *seat, seat->client.connect())) return {};
            if (!await(matches, *seat,
                       seat->client.opJoinRoom(std::to_string(player / 2), relay::RoomOptions{}))) {
                return {};
            }
            seats.push_back(std::move(seat));
        } else {
            auto seat = std::make_unique<bench::BareSeat>(*forwarder, *relay::resolve(addressOf(player), 0),
                                                          static_cast<enet_uint32>(player / 2));
            if (!serveUntil(matches, *seat, [&] { return !seat->isOpening(); }) || !seat->isConnected()) {
                return {};
            }
            seats.push_back(std::move(seat));
        }
        matches.add(*seats.back());
    }
    return seats;
}

// The players of some matches, in a process of their own. They take their seats at once, and play when told.
class ClientProcess {
public:
    ClientProcess(Forwarder kind, const std::string& server, int first, int count) {
        int orders[2];
        int reports[2];
        if (pipe(orders) != 0 || pipe(reports) != 0 || (pid = fork()) < 0) std::exit(EXIT_FAILURE);
        if (pid == 0) {
            close(orders[1]);
            close(reports[0]);
            play(kind, server, first, count, orders[0], reports[1]);
        }
        close(orders[0]);
        close(reports[1]);
        toPlayers = orders[1];
        fromPlayers = reports[0];
    }
    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;

    ~ClientProcess() {
        close(toPlayers);
        close(fromPlayers);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }

    bool awaitSeats() {
        bool seated = false;
        return readAll(fromPlayers, &seated, sizeof seated) && seated;
    }

    void start() {
        constexpr bool go = true;
        writeAll(toPlayers, &go, sizeof go);
    }

    bool awaitOutcome(Outcome& outcome) { return outcome.readFrom(fromPlayers); }

private:
    [[noreturn]] static void play(Forwarder kind, const std::string& server, int first, int count, int orders,
                                  int reports) {
        Matches matches;
        const auto seats = seatPlayers(kind, server, first, count, matches);
        const bool seated = !seats.empty();
        if (!writeAll(reports, &seated, sizeof seated) || !seated) _exit(EXIT_FAILURE);
        // The seated keep their connections while the other processes seat theirs.
        for (pollfd order{.fd = orders, .events = POLLIN}; poll(&order, 1, 0) == 0;) {
            matches.service();
            std::this_thread::sleep_for(kBreather);
        }
        // Or the benchmark has ended.
        if (bool go = false; !readAll(orders, &go, sizeof go)) _exit(EXIT_FAILURE);
        matches.play(static_cast<unsigned>(first + 1));
        // Ending here spares the others what saying goodbye would cost the forwarder while they still play.
        _exit(matches.outcome().writeTo(reports) ? EXIT_SUCCESS : EXIT_FAILURE);
    }

    pid_t pid = 0;
    int toPlayers = -1;
    int fromPlayers = -1;
};

// Plays `matchCount` matches through a forwarder of that kind, started for them. Empty when the players
// could not all be seated.
std::optional<Outcome> playThrough(Forwarder kind, int matchCount) {
    const ForwarderProcess forwarder(kind);
    std::vector<std::unique_ptr<ClientProcess>> clients;
    for (int first = 0; first < matchCount; first += kMatchesPerClientProcess) {
        clients.push_back(std::make_unique<ClientProcess>(
            kind, forwarder.address(), first, std::min(kMatchesPerClientProcess, matchCount - first)));
    }
    if (!std::ranges::all_of(clients, &ClientProcess::awaitSeats)) return std::nullopt;
    for (const auto& client : clients) {
        client->start();
    }
    Outcome outcome;
    for (const auto& client : clients) {
        Outcome share;
        if (!client->awaitOutcome(share)) return std::nullopt;
        outcome.add(share);
    }
    return outcome;
}

std::string timesOf(const Outcome& outcome) {
    return engine::format("median %.2f ms, 90th percentile %.2f ms", bench::percentile(outcome.delaysMs, 50),
                          bench::percentile(outcome.delaysMs, 90));
}

void addDeliveryFigures(bench::Report& report, const std::string& at, const Outcome& outcome,
                        int matchCount) {
    report.require(outcome.keptPace, "keep up the rate of events" + at);
    report.figure("lost or out of order" + at,
                  static_cast<double>(outcome.sent - std::ssize(outcome.delaysMs)), 0, "events",
                  engine::format("of %ld in %d matches", outcome.sent, matchCount));
    report.figure("lost" + at, static_cast<double>(outcome.lost), 0, "connections",
                  engine::format("of %ld", outcome.connections));
}

// Each player has a socket, and the usual limit is 1,024.
void allowManySockets() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

// Players search as the game does, each reaching one of the servers at random and waiting in a room of its
// own for others to find when it finds none. Those who have found each other then play.
class RegionLoad {
public:
    bool findMatches(const std::vector<std::string>& servers) {
        std::mt19937 random(1);
        for (int i = 0; i < 2 * kRegionMatches; ++i) {
            const int first = std::uniform_int_distribution(0, static_cast<int>(servers.size()) - 1)(random);
            RelaySeat& seat = players.emplace_back(
                relay::ClientConfig{.server = servers[first], .localAddress = addressOf(i)});
            seat.client.firstServer = first;
            waiting.keepServing(seat);
            if (!await(waiting, seat, seat.client.connect())) return false;
            const int level = std::uniform_int_distribution(1, kTopLevel)(random);
            const int kind = std::uniform_int_distribution(0, kRoomKinds - 1)(random);
            const double start = now();
            if (!searchOrWait(seat, level, kind, std::to_string(i))) return false;
            seatTimesMs.push_back(1000 * (now() - start));
        }
        std::map<std::pair<std::string, std::string>, std::vector<RelaySeat*>> rooms;
        for (RelaySeat& seat : players) {
            rooms[{seat.client.server(), seat.client.room().name}].push_back(&seat);
        }
        for (const auto& [where, inside] : rooms) {
            if (inside.size() != 2) continue;
            playing.add(*inside[0]);
            playing.add(*inside[1]);
            metAcross += inside[0]->client.firstServer != inside[1]->client.firstServer ? 1 : 0;
        }
        for (const auto& [where, inside] : rooms) {
            if (inside.size() != 2) playing.keepServing(*inside[0]);
        }
        return true;
    }

    void play() { playing.play(1); }

    void addFigures(bench::Report& report) const {
        report.require(metAcross > 0, "bring together players who reached different processes");
        report.figure("players left waiting", static_cast<double>(2 * (kRegionMatches - matchCount())),
                      kMostLeftWaiting, "players",
                      engine::format("%d matches, %d of them between players who reached different processes",
                                     matchCount(), metAcross));
        report.figure("time to a seat, 99th percentile", bench::percentile(seatTimesMs, 99), kSeatBudgetMs,
                      "ms", engine::format("median %.2f ms", bench::percentile(seatTimesMs, 50)));
    }

    void addPlayFigures(bench::Report& report) const {
        const Outcome& outcome = playing.outcome();
        addDeliveryFigures(report, "", outcome, matchCount());
        report.figure("forwarding time, 99th percentile", bench::percentile(outcome.delaysMs, 99),
                      kRegionBudgetMs, "ms",
                      engine::format("%.0f events a second; %s; %s", eventsPerSecond(matchCount()),
                                     timesOf(outcome).c_str(), bench::machineLoad().c_str()));
    }

private:
    bool searchOrWait(RelaySeat& seat, int level, int kind, const std::string& name) {
        const relay::RoomSearch search{"mylobby", 2,
                                       engine::format("C0 > %d AND C0 < %d AND C1 = %d", level - kLevelReach,
                                                      level + kLevelReach, kind)};
        const relay::RoomOptions room{.properties = {{"C0", level}, {"C1", kind}},
                                      .propertiesListedInLobby = {"C0", "C1"},
                                      .lobbyName = "mylobby",
                                      .playerTtl = relay::Milliseconds(60000),
                                      .emptyRoomTtl = relay::Milliseconds(10000)};
        for (;;) {
            const auto found = answerTo(waiting, seat, seat.client.opJoinRandomRoom(search));
            if (found != relay::Error::NoMatchFound) return found == relay::Error::None;
            // Refused with SearchAgain when a room that the search would have found has appeared since.
            const auto created = answerTo(waiting, seat, seat.client.opCreateRoom(name, room));
            if (created != relay::Error::SearchAgain) return created == relay::Error::None;
        }
    }

    int matchCount() const { return playing.count(); }

    std::deque<RelaySeat> players;
    Matches waiting;  // every player, kept connected while the others search
    Matches playing;
    int metAcross = 0;
    std::vector<double> seatTimesMs;
};

}  // namespace

int main() {
    allowManySockets();
    bench::Report single("relay");
    for (const auto& load : kLoads) {
        const std::string at = engine::format(" at %.0f events a second", eventsPerSecond(load.matches));
        const std::optional<Outcome> bare = playThrough(Forwarder::Bare, load.matches);
        const std::optional<Outcome> ours = playThrough(Forwarder::Relay, load.matches);
        if (!single.require(bare && ours, "seat every player" + at)) continue;
        addDeliveryFigures(single, at, *ours, load.matches);
        single.figure("forwarding time" + at + ", 99th percentile", bench::percentile(ours->delaysMs, 99),
                      load.budgetMs, "ms",
                      engine::format("%s; a bare ENet forwarder %.2f ms (%s); %s", timesOf(*ours).c_str(),
                                     bench::percentile(bare->delaysMs, 99), timesOf(*bare).c_str(),
                                     bench::machineLoad().c_str()));
    }
    bench::Report region("relay region");
    {
        const RedisStore lobby;
        std::vector<std::unique_ptr<ForwarderProcess>> processes;
        std::vector<std::string> servers;
        servers.reserve(kRegionSize);
        for (int i = 0; i < kRegionSize; ++i) {
            servers.push_back(
                processes.emplace_back(std::make_unique<ForwarderProcess>(Forwarder::Relay, lobby.address()))
                    ->address());
        }
        RegionLoad load;
        if (region.require(load.findMatches(servers), "seat every player")) {
            load.addFigures(region);
            load.play();
            load.addPlayFigures(region);
        }
    }
    return single.exitStatus() == EXIT_SUCCESS ? region.exitStatus() : EXIT_FAILURE;
}
