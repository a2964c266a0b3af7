// Online matches with the referee in the path: the real brimstall-relay, the real brimstall-referee that
// follows its rooms, and whole games, each in a process of its own and in real time, that find each other,
// play their matches to the referee's verdict and search again, each over a line of its own: a clean loopback
// line, and one that loses 15 % of the datagrams each way and delays each by 150 ms, give or take 100.
//
// For each line it measures how long after the mover's pieces come to rest (its board's report goes out) the
// referee's report of that turn reaches each of the two boards, beside the line's round trip to the relay.
// The referee replays a stroke as soon as it hears of it, so its word is mostly there before the pieces rest,
// which counts as no wait. Every match must end by play, with no connection dropped and every turn settled.
//
//     bench_online [--minutes M] [--pairs N]    M minutes of searching (10), N matches at once on each line
//     (2)

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "tests/rig/Cable.h"
#include "tests/rig/LoopbackReferee.h"
#include "tools/src/bench/Bench.h"
#include "tools/src/bench/online/EchoProbe.h"
#include "tools/src/bench/online/LinePlayer.h"
#include "tools/src/bench/online/ServerProgram.h"

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;
using bench::LinePlayer;

namespace {

struct Line {
    const char* name;
    double loss;
    relay::Milliseconds delay;
    relay::Milliseconds jitter;
    /// The table that its games search, so that games of different lines never meet.
    int roomId;
};
constexpr std::array kLines{Line{"clean loopback", 0, 0ms, 0ms, 0},
                            Line{"15 % loss, 150 +- 100 ms", 0.15, 150ms, 100ms, 1}};

constexpr int kDefaultMinutes = 10;
constexpr int kDefaultPairs = 2;
/// The longest that a match may run on after the searching has stopped, and its results after it.
constexpr auto kLastMatchLimit = 25min;
/// A process that the bench need not wait for is served this often.
constexpr auto kServiceInterval = 200us;
/// Fewer than this many turns on a line make no figure.
constexpr int kFewestTurns = 20;

/// A game's process, and what it has told so far.
struct Game {
    int line = 0;
    pid_t pid = 0;
    int pipe = -1;
    std::string pending;
    bool done = false;
};

/// What the games of one line told.
struct Findings {
    /// By room, match and turn: when the mover's report went out, and when the referee's word reached each
    /// game.
    using Turn = std::tuple<std::string, int, int>;
    std::map<Turn, long long> strokes;
    std::map<Turn, long long> rests;
    std::map<Turn, int> movers;
    std::map<Turn, std::map<int, long long>> words;
    std::map<std::string, std::set<int>> players;
    std::map<std::string, std::vector<std::string>> ends;
    int drops = 0;
    int rejoins = 0;
    /// Lines that said nothing that this bench knows.
    std::list<std::string> strays;
    std::map<std::string, int> reuses;

    void hear(int game, const std::string& said) {
        std::istringstream fields(said);
        std::string kind;
        std::string room;
        fields >> kind;
        if (kind == "drop") return void(++drops);
        if (kind == "rejoin") return void(++rejoins);
        fields >> room;
        // The relay may give a name again once its room has ended for both players.
        room += "#" + std::to_string(reuses[room]);
        players[room].insert(game);
        if (kind == "end") {
            std::string how;
            fields >> how;
            ends[room].push_back(how);
            if (ends[room].size() == 2) ++reuses[room.substr(0, room.find('#'))];
            return;
        }
        int match = 0;
        int turn = 0;
        long long at = 0;
        if (!(fields >> match >> turn >> at)) return strays.push_back(said);
        const Turn key{room, match, turn};
        if (kind == "stroke") strokes[key] = at;
        if (kind == "rest") {
            rests[key] = at;
            movers[key] = game;
        }
        if (kind == "word") words[key].emplace(game, at);
    }
};

void serveGame(const LinePlayer::Setup& setup, int out) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    {
        bench::LinePlayer player(setup, fdopen(out, "w"));
        player.play();
    }
    _exit(EXIT_SUCCESS);
}

std::string argument(int argc, char** argv, const char* name, const std::string& fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    }
    return fallback;
}

// Reads whatever each game has said, a line at a time.
void listen(std::vector<Game>& games, std::vector<Findings>& findings) {
    for (std::size_t index = 0; index < games.size(); ++index) {
        Game& game = games[index];
        if (game.done) continue;
        char buffer[4096];
        for (ssize_t got; (got = read(game.pipe, buffer, sizeof buffer)) != 0;) {
            if (got < 0) break;
            game.pending.append(buffer, static_cast<std::size_t>(got));
        }
        for (std::size_t end; (end = game.pending.find('\n')) != std::string::npos;) {
            findings[game.line].hear(static_cast<int>(index), game.pending.substr(0, end));
            game.pending.erase(0, end + 1);
        }
        if (waitpid(game.pid, nullptr, WNOHANG) == game.pid) game.done = true;
    }
}

void judge(const Line& line, const Findings& found, const bench::EchoProbe& probe, const std::string& load,
           bench::Report& report) {
    std::vector<double> waits;
    int settled = 0;
    int unsettled = 0;
    // How long before the pieces rested the word was there, where it was.
    std::vector<double> leads;
    // The word that came latest after rest: how long after, how long the stroke had rolled, and whether on
    // the mover's own board.
    struct {
        double waited = 0;
        double rolled = 0;
        bool onMoversBoard = false;
    } latest;
    for (const auto& [turn, restAt] : found.rests) {
        const std::set<int>& boards = found.players.at(std::get<0>(turn));
        const auto words = found.words.find(turn);
        for (const int board : boards) {
            const auto word = words == found.words.end() ? nullptr : &words->second;
            const auto at = word ? word->find(board) : std::map<int, long long>::const_iterator();
            if (!word || at == word->end()) {
                ++unsettled;
                continue;
            }
            const double waited = static_cast<double>(at->second - restAt) / 1e6;
            if (waited <= 0) leads.push_back(-waited);
            waits.push_back(std::max(0.0, waited));
            if (waited > latest.waited) {
                const auto stroke = found.strokes.find(turn);
                latest = {waited,
                          stroke == found.strokes.end() ? bench::kNotMeasured
                                                        : static_cast<double>(restAt - stroke->second) / 1e6,
                          board == found.movers.at(turn)};
            }
        }
        settled += boards.size() == 2 && words != found.words.end() && words->second.size() == 2;
    }
    int matches = 0;
    int byPlay = 0;
    std::map<std::string, int> otherEnds;
    for (const auto& [room, ends] : found.ends) {
        ++matches;
        const bool played = std::ranges::all_of(ends, [](const std::string& how) { return how == "rules"; });
        byPlay += played && ends.size() == 2;
        for (const std::string& how : ends) {
            if (how != "rules") ++otherEnds[how];
        }
    }
    std::string others;
    for (const auto& [how, count] : otherEnds) {
        others += engine::format(", %s %i", how.c_str(), count);
    }

    const std::string subject = line.name;
    report.require(found.rests.size() >= kFewestTurns,
                   "play " + std::to_string(kFewestTurns) + " turns over the line " + subject);
    report.require(!probe.failed && !probe.roundTrips.empty(),
                   "measure the round trip of the line " + subject);
    const double roundTrip50 = bench::percentile(probe.roundTrips, 50);
    const double roundTrip99 = bench::percentile(probe.roundTrips, 99);
    const std::string played = engine::format(
        "%i matches, %zu turns, %i settled on both boards, %i rejoins; the word was there "
        "first for %zu of %zu, by %.0f ms at the median",
        matches, found.rests.size(), settled, found.rejoins, leads.size(), waits.size(),
        bench::percentile(leads, 50));
    report.figure(subject + ": the referee's word after rest, p50", bench::percentile(waits, 50), roundTrip50,
                  "ms", engine::format("beside the line's round trip at p50; %s", played.c_str()));
    report.figure(
        subject + ": the referee's word after rest, p99", bench::percentile(waits, 99), roundTrip99, "ms",
        engine::format(
            "beside the line's round trip at p99, over %zu round trips; at most %.0f ms%s",
            probe.roundTrips.size(), waits.empty() ? bench::kNotMeasured : *std::ranges::max_element(waits),
            latest.waited > 0 ? engine::format(", on the %s board after a stroke that rolled "
                                               "%.0f ms",
                                               latest.onMoversBoard ? "mover's" : "other", latest.rolled)
                                    .c_str()
                              : ""));
    report.figure(subject + ": connections dropped", found.drops, 0, "", load + ", as the searching ended");
    const auto unheard = std::ranges::count_if(
        found.words, [&](const auto& word) { return !found.rests.contains(word.first); });
    report.figure(subject + ": turns not settled", unsettled, 0, "boards",
                  engine::format("the word on %zi turns whose board told no rest, %zu lines not understood",
                                 unheard, found.strays.size()));
    report.figure(subject + ": matches not ended by play", matches - byPlay, 0, "",
                  engine::format("of %i%s", matches, others.c_str()));
}

}  // namespace

int main(int argc, char** argv) {
    bench::Report report("online");
    const int minutes = std::stoi(argument(argc, argv, "--minutes", std::to_string(kDefaultMinutes)));
    const int pairs = std::stoi(argument(argc, argv, "--pairs", std::to_string(kDefaultPairs)));

    char folderName[] = "/tmp/bench_online.XXXXXX";
    if (!report.require(mkdtemp(folderName) != nullptr, "make a folder for the servers' logs"))
        return report.exitStatus();
    const std::string folder = folderName;
    // Settings files of their own, so that neither program reads those of whoever runs the bench.
    std::ofstream(folder + "/referee.conf") << "BRIMSTALL_REFEREE_KEY=" << LoopbackReferee::kKeySeed << "\n";
    std::ofstream(folder + "/relay.conf") << "# All on the command line.\n";
    const bench::ServerProgram referee(
        REFEREE, {"--listen", "127.0.0.1:0", "--config", folder + "/referee.conf"}, folder + "/referee.log");
    if (!report.require(referee.port != 0, "start brimstall-referee")) return report.exitStatus();
    const bench::ServerProgram relay(RELAY,
                                     {"--bind", "127.0.0.1", "--port", "0", "--referee", referee.address(),
                                      "--config", folder + "/relay.conf"},
                                     folder + "/relay.log");
    if (!report.require(relay.port != 0, "start brimstall-relay")) return report.exitStatus();
    std::printf("servers' logs in %s; %i matches at once on each line, %i minutes; %s\n", folder.c_str(),
                pairs, minutes, bench::machineLoad().c_str());

    // Each game's line, from an address of its own, and the games, before any thread of this process.
    std::list<Cable> cables;
    std::vector<Game> games;
    const auto searchUntil = SteadyClock::now() + std::chrono::minutes(minutes);
    int address = 10;
    for (std::size_t line = 0; line < kLines.size(); ++line) {
        for (int seat = 0; seat < 2 * pairs; ++seat, ++address) {
            Cable& cable =
                cables.emplace_back(relay.port, relay::steadyTime, "127.0.0." + std::to_string(address));
            cable.setLoss(kLines[line].loss, kLines[line].loss);
            cable.setDelay(kLines[line].delay);
            cable.setJitter(kLines[line].jitter);
            cable.reseed(static_cast<std::uint32_t>(address));
            int ends[2];
            if (pipe(ends) != 0) return EXIT_FAILURE;
            const LinePlayer::Setup setup{.seed = static_cast<std::uint32_t>(address),
                                          .relay = cable.address(),
                                          .roomId = kLines[line].roomId,
                                          .searchUntil = searchUntil};
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                close(ends[0]);
                serveGame(setup, ends[1]);
            }
            close(ends[1]);
            fcntl(ends[0], F_SETFL, O_NONBLOCK);
            games.push_back({.line = static_cast<int>(line), .pid = pid, .pipe = ends[0]});
        }
    }
    // The probes ride lines of their own, set as the games' are.
    std::vector<std::unique_ptr<bench::EchoProbe>> probes;
    for (const Line& line : kLines) {
        Cable& cable =
            cables.emplace_back(relay.port, relay::steadyTime, "127.0.0." + std::to_string(address++));
        cable.setLoss(line.loss, line.loss);
        cable.setDelay(line.delay);
        cable.setJitter(line.jitter);
        probes.push_back(std::make_unique<bench::EchoProbe>(cable, relay.address()));
    }

    std::vector<Findings> findings(kLines.size());
    const auto giveUpAt = searchUntil + kLastMatchLimit;
    // While every game still plays.
    std::string load;
    while (std::ranges::any_of(games, [](const Game& game) { return !game.done; })) {
        for (Cable& cable : cables) {
            cable.pump();
        }
        for (const auto& probe : probes) {
            probe->service();
        }
        listen(games, findings);
        if (load.empty() && SteadyClock::now() > searchUntil) load = bench::machineLoad();
        if (SteadyClock::now() > giveUpAt) {
            for (Game& game : games) {
                if (!game.done) kill(game.pid, SIGKILL);
            }
            report.require(false, "see every game end its last match in time");
            break;
        }
        std::this_thread::sleep_for(kServiceInterval);
    }
    report.require(referee.isRunning() && relay.isRunning(), "keep the relay and the referee running");
    for (std::size_t line = 0; line < kLines.size(); ++line) {
        judge(kLines[line], findings[line], *probes[line], load, report);
    }
    // The servers' logs are kept only for a run that went wrong.
    if (report.exitStatus() == EXIT_SUCCESS) std::filesystem::remove_all(folder);
    return report.exitStatus();
}
