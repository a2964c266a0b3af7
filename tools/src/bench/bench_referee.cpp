// The referee's budget: 1,000 live matches in one brimstall-referee process, under 10 % of a core and 200 MB.
// The bench stands in for the relay: it tells the real program of 1,000 rooms over the relay's own line, at
// the pace of live play. In each, the mover drags the striker about as a finger does (the events that the
// referee is told of and passes over), strokes eight seconds after the referee's last report, and both boards
// report; a match that ends begins again. The program's processor time and memory come from the kernel.
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <queue>
#include <random>

#include "carrom/aim/AimedStroke.h"
#include "referee/AimCheck.h"
#include "referee/MatchCodes.h"
#include "referee/MatchTables.h"
#include "referee/events/MatchEvents.h"
#include "relay/wire/Codec.h"
#include "relay/wire/Transport.h"
#include "tests/rig/LoopbackReferee.h"
#include "tools/src/bench/Bench.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kMatches = 1000;
// nameOf puts this before the room's index and hear skips its length to get the index back, so
// room-12 is match 12 in both directions.
constexpr std::string_view kRoomPrefix = "room-";
constexpr double kCpuBudget = 0.10;
constexpr double kMemoryBudgetMb = 200;
constexpr auto kWarmUp = 15s;
constexpr auto kMeasured = 60s;
// From one stroke to the next: the pieces rolling, the second between turns, and aiming.
constexpr auto kTurnPace = 10s;
// The relay's bench drags for three seconds of each turn, at 60 reports a second: as many as this, spread
// out.
constexpr auto kDragInterval = 55ms;

// The bench's own record of one room. begin resets it, and after each stroke hear overwrites
// mover, turn and layout with what the referee reports, so the referee's word decides how play
// goes on.
struct Match {
    int number = 0;
    int mover = 1;
    int turn = 0;
    std::vector<PlacedDisk> layout;  // in player 1's frame
};

// Plays the relay's side for all the rooms from a single thread. Call connect first, then open for
// each room, then run, which may be called again and picks up the matches where they stood.
class StandIn {
public:
    // The geometry is held by reference and must outlive this object. The transport's clock
    // captures this object's address, so it must also stay where it was built.
    StandIn(std::uint16_t port, const BoardGeometry& geometry)
        : geometry(geometry),
          start(Clock::now()),
          transport(relay::Transport::connect(*relay::resolve("127.0.0.1", port), [this] { return now(); })) {
    }

    relay::Milliseconds now() const {
        return std::chrono::duration_cast<relay::Milliseconds>(Clock::now() - start);
    }

    // Serves the line until the referee accepts, and gives up after five seconds. Events other
    // than Opened are dropped here, which is harmless as no room has been told of yet.
    bool connect() {
        for (const auto until = Clock::now() + 5s; Clock::now() < until;) {
            for (const relay::Transport::Event& event : transport->service()) {
                if (event.kind == relay::Transport::Event::Kind::Opened) connection = event.connection;
            }
            if (connection != relay::kNoConnection) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    void run(Clock::time_point until) {
        while (Clock::now() < until) {
            for (const relay::Transport::Event& event : transport->service()) {
                if (event.kind == relay::Transport::Event::Kind::Received) hear(event.packet);
            }
            // The time is read once per pass, so the loop below plays the strokes due by then and
            // no later ones. stroke adds nothing to the queue itself, so the loop ends.
            const relay::Milliseconds at = now();
            while (!due.empty() && due.top().first <= at) {
                const int room = due.top().second;
                due.pop();
                stroke(room);
            }
            if (at >= nextDrags) {
                // The next round is counted from now and not from when this one was due, so a late
                // pass delays the drags after it and never sends a burst to catch up.
                nextDrags = at + kDragInterval;
                for (int room = 0; room < kMatches; ++room) {
                    drag(room);
                }
            }
            transport->flush();
            std::this_thread::sleep_for(1ms);
        }
    }

    void open(int room) {
        relay::TapRoom tap{.application = "brimstall%0a1.0",
                           .name = nameOf(room),
                           .properties = {{"C1", 3}},
                           .seats = {{1, randomLock()}, {2, randomLock()}},
                           .presence = {{1, true}, {2, true}},
                           .at = now()};
        // The room goes out before begin raises its toss, because events refer to it by name.
        send(tap);
        begin(room);
    }

    std::uint64_t strokes = 0;
    std::uint64_t verdicts = 0;
    std::uint64_t events = 0;

private:
    static std::string nameOf(int room) { return std::string(kRoomPrefix) + std::to_string(room); }

    relay::SeatLock randomLock() {
        relay::SeatLock lock{};
        for (auto& byte : lock) {
            byte = static_cast<std::uint8_t>(random());
        }
        return lock;
    }

    void begin(int room) {
        Match& match = matches[room];
        // The old number is read before the assignment, so the number grows by one while turn
        // returns to 0 and the layout is emptied. A new room starts from number 0 and its first
        // match is 1. This must come before the events below, since raise stamps them with the
        // match's number and turn.
        match = {.number = match.number + 1};
        // Both players report the same toss, and it picks the mover: 0 gives player 1, and 1 gives
        // player 2.
        const int toss = static_cast<int>(random() % 2);
        match.mover = toss + 1;
        match.layout = TablePhysics(geometry, match.mover == 2).layout();
        for (const int player : {1, 2}) {
            raise(room, player, matchcodes::kTossValue, relay::Table().put(matchcodes::kValueKey, toss),
                  true);
        }
        due.push({now() + kTurnPace, room});
    }

    void drag(int room) {
        const Match& match = matches[room];
        raise(room, match.mover, 2, relay::Table().put(1, 540.0f).put(2, 216.0f), false);
    }

    // Plays one random stroke for the mover and raises it as that player's event. The match's
    // layout is left as it was, and no next stroke is set: that waits for the referee's answer in
    // hear. A room whose stroke gets no answer therefore stops stroking, which shows in the count
    // of strokes.
    void stroke(int room) {
        Match& match = matches[room];
        const bool mirrored = match.mover == 2;
        TablePhysics table(geometry, false);
        // A copy, because the stored layout has to stay in player 1's frame. For player 2 each
        // piece is mirrored, so that either mover plays from the lower baseline of a table in its
        // own frame.
        std::vector<PlacedDisk> own = match.layout;
        if (mirrored) {
            for (PlacedDisk& disk : own) {
                disk.position = geometry.mirrored(disk.position);
            }
        }
        table.setLayout(own);
        const std::vector<engine::Vec2> spots = geometry.baselinePoints(Seat::Lower);
        table.putAt(Collider{Collider::Kind::Striker}, spots[random() % spots.size()]);
        table.settle();
        // In radians: a quarter turn negative, give or take 0.6, which is about 34 degrees to
        // either side of -90.
        const float aim =
            -std::numbers::pi_v<float> / 2 + std::uniform_real_distribution<float>(-0.6f, 0.6f)(random);
        const float reading = std::uniform_real_distribution<float>(0.05f, 0.8f)(random);
        const Stroke played =
            aimedStroke(table, aimcheck::measures(geometry), aim, AimPredictor::Detail::Guide, reading,
                        StrikerPhysics::DEFAULT_POWER, false);
        raise(room, match.mover, matchcodes::kImpulseValue, matchevents::writeStroke(played, geometry), true);
        ++strokes;
    }

    // Moves a room on by what the referee says of it. A verdict begins the next match, and a
    // standing brings both boards' reports and sets the next stroke. Packets that don't decode,
    // other kinds of message, names without a valid room index and contents that are no standing
    // are passed over.
    void hear(const relay::Bytes& packet) {
        const std::optional<relay::RefereeMessage> message = relay::decodeRefereeMessage(packet);
        if (!message) return;
        const auto* word = std::get_if<relay::RefereeWord>(&*message);
        int room = 0;
        // The length is tested first, so that the parse never starts beyond the end of a short
        // name.
        if (!word || word->name.size() < kRoomPrefix.size() ||
            std::from_chars(word->name.data() + kRoomPrefix.size(), word->name.data() + word->name.size(),
                            room)
                    .ec != std::errc() ||
            room < 0 || room >= kMatches) {
            return;
        }
        Match& match = matches[room];
        if (word->code == matchcodes::kVerdict) {
            ++verdicts;
            return begin(room);
        }
        const std::optional<matchtables::Standing> next = matchtables::readStanding(word->content, geometry);
        if (!next) return;
        // Both reports go out before match.turn is updated, so raise stamps them with the turn
        // just played and not with the next.
        for (const int player : {1, 2}) {
            raise(room, player, matchcodes::kSwitchTurn, relay::Table().put(95, true), true);
        }
        match.layout = next->layout;
        match.mover = next->turns.currentSide;
        match.turn = next->turn;
        due.push({now() + kTurnPace, room});
    }

    // Stamps the content with the match's number and turn as they are at this moment, so callers
    // must change the match before or after raising according to which turn the event belongs to.
    // Only the drags pass false for kept.
    void raise(int room, int player, std::uint8_t code, relay::Table content, bool kept) {
        Match& match = matches[room];
        content.put(matchcodes::kMatchKey, match.number).put(matchcodes::kTurnKey, match.turn);
        send(relay::TapEvent{"brimstall%0a1.0",
                             nameOf(room),
                             player,
                             code,
                             std::move(content),
                             kept,
                             {{1, true}, {2, true}},
                             now()});
        ++events;
    }

    void send(const relay::TapMessage& message) {
        if (const auto packet = relay::encode(message)) transport->send(connection, *packet);
    }

    const BoardGeometry& geometry;
    // Must stay declared before transport: members are initialised in this order, and the
    // transport's clock reads start.
    Clock::time_point start;
    std::unique_ptr<relay::Transport> transport;
    relay::ConnectionId connection = relay::kNoConnection;
    // raise looks up a room while its callers still hold a reference to it, which a map allows, as
    // its elements never move.
    std::map<int, Match> matches;
    using Due = std::pair<relay::Milliseconds, int>;
    // With std::greater the earliest stroke is on top, and of two at the same time the one with
    // the lower room.
    std::priority_queue<Due, std::vector<Due>, std::greater<>> due;
    relay::Milliseconds nextDrags{0};
    // A fixed seed, so that each run draws the same sequence of numbers.
    std::mt19937 random{7};
};

// The real program, on a free port, with the tests' key.
struct RefereeProcess {
    RefereeProcess() {
        const std::string config = "/tmp/bench_referee." + std::to_string(getpid()) + ".conf";
        // The temporary stream closes at the end of this statement, so the key is on disk before
        // the fork.
        std::ofstream(config) << "BRIMSTALL_REFEREE_KEY=" << LoopbackReferee::kKeySeed << "\n";
        int output[2];
        if (pipe(output) != 0) std::exit(EXIT_FAILURE);
        pid = fork();
        if (pid == 0) {
            dup2(output[1], STDOUT_FILENO);
            const int quiet = ::open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            execl(REFEREE, "brimstall-referee", "--listen", "127.0.0.1:0", "--config", config.c_str(),
                  nullptr);
            _exit(EXIT_FAILURE);
        }
        // The parent must give up its writing end, or the read below would never see the end of
        // the pipe if the child failed to start. As it is, such a child leaves size at 0 and port
        // at 0, which main reports.
        close(output[1]);
        char line[256] = {};
        // Waits for the program's first output, and the config is removed only after that. One
        // byte is left unread so that the line stays terminated.
        const ssize_t size = read(output[0], line, sizeof line - 1);
        close(output[0]);
        std::remove(config.c_str());
        const char* colon = size > 0 ? std::strrchr(line, ':') : nullptr;
        port = colon ? static_cast<std::uint16_t>(std::atoi(colon + 1)) : 0;
    }
    ~RefereeProcess() {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }

    // Seconds of processor time, in user and kernel space.
    double cpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string field;
        // User and system time are the 14th and 15th fields, in clock ticks: at 100 ticks a
        // second, 250 and 50 make 3 seconds. Fields are split at spaces, so the count relies on
        // the program's name, the second field, having none.
        for (int i = 1; i <= 13; ++i) {
            stat >> field;
        }
        double user = 0;
        double system = 0;
        stat >> user >> system;
        return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    pid_t pid = 0;
    std::uint16_t port = 0;
};

}  // namespace

int main() {
    bench::Report report("referee");
    const BoardGeometry geometry = matchtables::tableGeometry();
    RefereeProcess referee;
    if (!report.require(referee.port != 0, "start brimstall-referee")) return report.exitStatus();
    StandIn relay(referee.port, geometry);
    if (!report.require(relay.connect(), "reach the referee")) return report.exitStatus();
    for (int room = 0; room < kMatches; ++room) {
        relay.open(room);
    }
    // The first strokes fall due ten seconds after the rooms open, so the warm-up takes in the
    // opening and that first round.
    relay.run(Clock::now() + kWarmUp);
    const double cpuBefore = referee.cpuSeconds();
    const std::uint64_t strokesBefore = relay.strokes;
    const auto began = Clock::now();
    relay.run(began + kMeasured);
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    // Divided by the time that really passed, since run can end a little late. 4.2 seconds of
    // processor time in 60 make 0.07, shown as 7 % against the budget of 10 %.
    const double share = (referee.cpuSeconds() - cpuBefore) / seconds;
    const double strokesPerSecond = static_cast<double>(relay.strokes - strokesBefore) / seconds;

    // The strokes are those of the measured time alone, while events counts from the first room
    // on, so its divisor adds the 15 seconds of kWarmUp.
    const std::string beside =
        engine::format("%.0f strokes and %.0f events a second, %llu verdicts; %s", strokesPerSecond,
                       static_cast<double>(relay.events) / (seconds + 15),
                       static_cast<unsigned long long>(relay.verdicts), bench::machineLoad().c_str());
    // More than one stroke a match on average, warm-up included, so that a referee that never
    // answers can't pass as a cheap one.
    report.require(relay.strokes > kMatches, "play the matches");
    report.figure("1,000 live matches, share of a core", 100 * share, 100 * kCpuBudget, "%", beside);
    // Read while the process still runs, as its entry in /proc goes when it is reaped.
    report.figure("1,000 live matches, most memory", bench::megabytesOf("VmHWM", std::to_string(referee.pid)),
                  kMemoryBudgetMb, "MB", "resident, at its highest");
    return report.exitStatus();
}
