// Two games, each in its own process, play each other over the real relay while their lines are cut. All
// three keep one virtual clock, so a case runs as fast as the machine allows and the same way every time.

#include <algorithm>
#include <chrono>
#include <list>
#include <map>
#include <optional>
#include <thread>

#include "engine/core/Strings.h"
#include "relay/server/RegionLobby.h"
#include "tests/rig/LoopbackReferee.h"
#include "tests/rig/LoopbackRelay.h"
#include "tests/rig/RedisStore.h"
#include "tests/rig/RelayProcess.h"
#include "tools/src/soak/online/Device.h"
#include "tools/src/soak/online/EndGames.h"
#include "tools/src/soak/online/Hosting.h"
#include "tools/src/soak/online/Referee.h"

using engine::format;

namespace soak::online {
namespace {

constexpr std::array<engine::Size, 5> kScreens{
    {{1920, 1080}, {2400, 1080}, {1024, 768}, {1280, 800}, {854, 480}}};
/// The share of the opponent's strokes that a game plays out a little apart from the mover's, after which
/// it must take the mover's word for how the turn ended.
constexpr float kDriftShare = 0.25f;
/// Each of these must have come up in a run of a kind's usual length, whose matches start late in a game
/// often enough for that.
constexpr std::array kLateFouls{Foul::QueenBeforeColour, Foul::LastPieceBeforeQueen,
                                Foul::OpponentsLastPiece};

// Closes both games, and holds the backend's record of each to what its game counted.
void closeCase(std::array<Device, 2>& devices, const std::array<Status, 2>& statuses, const Terms& terms,
               std::uint32_t seed, Tally& tally, const TestBackend& backend = TestBackend::shared()) {
    for (int device = 0; device < 2; ++device) {
        const Status& status = statuses[device];
        devices[device].finish();
        Referee::audit(status, terms, backend.user(status.objectId.text()));
        tally.add("timeOuts", status.timeOuts);
        tally.add("items", status.itemsUsed);
        tally.add("strikerChanges", status.strikerChanges);
        tally.add("driftedReplays", status.driftedReplays);
    }
    const int opened = std::max(statuses[0].match, statuses[1].match) + 1;
    for (int match = 0; match < opened; ++match) {
        const bool started = statuses[0].parts[match].started || statuses[1].parts[match].started;
        tally.add("lateStarts", started && endgames::chosen(seed, match).has_value());
    }
}

// The referee on the server replays every stroke as the boards played it, and refuses nothing that two
// honest boards send but the opponent's report of a time-out, which comes as the mover's own does.
void requireHonestBoards(const LoopbackReferee& judge) {
    for (const std::string& line : judge.logged) {
        const bool refused = line.find("refused") != std::string::npos;
        require(!refused || line.find("a time-out before the mover's time ran out") != std::string::npos,
                "the referee " + line);
    }
}

class OnlineSoak : public Player {
public:
    explicit OnlineSoak(Focus focus) : focus(focus) {}

    void play(std::uint32_t seed, Tally& tally) override {
        long frame = 0;
        const relay::Clock clock = [&frame] { return relay::Milliseconds(frame * 1000 / kFramesPerSecond); };
        LoopbackReferee judge(clock, endgames::openings(seed));
        LoopbackRelay relay(clock, {.referees = {judge.address()}});
        const std::array cables{&relay.addCable(), &relay.addCable()};

        Dice dice(seed, 2);
        const Terms terms = dice.oneOf(kRooms);
        const auto launch = [&](std::uint32_t device) {
            return Device({2 * seed + device, dice.oneOf(kScreens), terms.roomId, cables[device]->address(),
                           seed, kDriftShare},
                          backend);
        };
        std::array<Device, 2> devices{launch(0), launch(1)};
        Saboteur saboteur(seed, cables, tally, focus);
        tally.add("cases");
        Referee referee(tally);

        std::array<Status, 2> statuses;
        // A game that stands still keeps its last step's status, and waits for its next order.
        std::array<bool, 2> waiting{true, true};
        for (;; frame += kFramesPerStep) {
            for (int device = 0; device < 2; ++device) {
                if (waiting[device]) statuses[device] = devices[device].awaitStatus();
            }
            const float now = static_cast<float>(frame) / kFramesPerSecond;
            referee.watch(statuses, saboteur, now);
            if (statuses[0].moment == Moment::Gone && statuses[1].moment == Moment::Gone) break;
            saboteur.act(statuses, now);
            relay.step();
            judge.step();
            for (int device = 0; device < 2; ++device) {
                waiting[device] = !saboteur.isSuspended(device);
                if (!waiting[device]) continue;
                if (const float stood = saboteur.wake(device); stood > 0) {
                    devices[device].wake(stood);
                } else {
                    devices[device].give(saboteur.orderFor(device));
                }
            }
        }

        referee.judgeMatches(statuses, saboteur);
        requireHonestBoards(judge);
        closeCase(devices, statuses, terms, seed, tally);
    }

private:
    Focus focus;
    const TestBackend& backend = TestBackend::shared();
};

/// Takes down what the saboteur plans, one thing at a time, and brings it back. An outage planned while
/// another lasts, as one of a rematch may be, is let go.
class Outages {
public:
    Outages(std::list<RelayProcess>& relays, RedisStore& store, Hosting& hosting, std::uint32_t seed)
        : relays(relays), store(store), hosting(hosting), dice(seed, 3) {}
    Outages(const Outages&) = delete;
    Outages& operator=(const Outages&) = delete;
    ~Outages() {
        if (killer.joinable()) killer.join();
    }

    /// `match` is the latest that either game has reached.
    void follow(const std::optional<Outage>& planned, float now, int match, Tally& tally) {
        if (current && now >= current->until) switchOver(*std::exchange(current, std::nullopt), false, now);
        if (current || !planned || planned->from == lastFrom || now < planned->from) return;
        lastFrom = planned->from;
        if (now >= planned->until) return;
        current = planned;
        last = current->of;
        struck.emplace(match, current->of);
        switchOver(*current, true, now);
        tally.add(std::string("down.") + kOutageNames[static_cast<int>(current->of)]);
    }

    void end() {
        if (current) switchOver(*std::exchange(current, std::nullopt), false, 0);
    }

    /// The store, the backends, their database and the balancer keep their own time, the real one, while the
    /// soak runs faster. For a while after each change the soak's clock keeps pace with the real one: until
    /// the lease of a killed relay process has lapsed, so that the others take it for gone when they would,
    /// and until the balancer's checks have seen a backend or the database go and come back.
    void keepPace(float now) const {
        if (!changedAt || now - changedAt->first > kPacedSeconds) return;
        std::this_thread::sleep_until(changedAt->second +
                                      std::chrono::duration<float>(now - changedAt->first));
    }

    /// Each match with what went down in it, if anything did: called off or decided.
    void tallyEnds(const std::array<Status, 2>& statuses, Tally& tally) const {
        const int opened = std::max(statuses[0].match, statuses[1].match) + 1;
        for (int match = 0; match < opened; ++match) {
            const Part& one = statuses[0].parts[match];
            const Part& two = statuses[1].parts[match];
            const char* end = one.hasResult() && two.hasResult()   ? "decided"
                              : one.calledOff() && two.calledOff() ? "calledOff"
                                                                   : "other";
            const auto of = struck.find(match);
            const char* name = of == struck.end() ? "none" : kOutageNames[static_cast<int>(of->second)];
            tally.add(format("ends.%s.%s", name, end));
        }
    }

    /// Of the last outage that began; "none" before any.
    const char* lastName() const { return last ? kOutageNames[static_cast<int>(*last)] : "none"; }

private:
    void switchOver(const Outage& outage, bool down, float now) {
        RelayProcess& relay = *std::next(relays.begin(), outage.process);
        trace(format("the %s %i goes %s", kOutageNames[static_cast<int>(outage.of)], outage.process,
                     down ? "down" : "up"));
        switch (outage.of) {
            case Outage::Of::Relay: down ? relay.kill() : relay.start(); break;
            case Outage::Of::Store: down ? store.stop() : store.start(); break;
            case Outage::Of::Backend: down ? killBackendSoon() : restartBackend(); break;
            case Outage::Of::Database: down ? hosting.stopDatabase() : hosting.startDatabase(); break;
        }
        changedAt = {now, std::chrono::steady_clock::now()};
    }

    // While the games go on, so that the kill may cut a request short at the backend.
    void killBackendSoon() {
        const auto delay = std::chrono::milliseconds(dice.below(kLongestKillDelayMs));
        killer = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            hosting.killBackend();
        });
    }

    void restartBackend() {
        killer.join();
        hosting.restartBackend();
    }

    /// Of real time: a step of the soak takes some tens of milliseconds.
    static constexpr int kLongestKillDelayMs = 60;
    /// A relay process's lease, and a second more, which also covers two rounds of HAProxy's checks.
    static constexpr float kPacedSeconds =
        std::chrono::duration<float>(relay::RegionLobby::kDefaultLease).count() + 1;

    std::list<RelayProcess>& relays;
    RedisStore& store;
    Hosting& hosting;
    Dice dice;
    std::thread killer;
    std::optional<Outage> current;
    std::optional<Outage::Of> last;
    std::map<int, Outage::Of> struck;
    float lastFrom = -1;
    std::optional<std::pair<float, std::chrono::steady_clock::time_point>> changedAt;
};

// The same, in a region of three relay processes on one store, with two backends on one database behind a
// balancer: each game is told of all three processes, and at a moment of each match one process is killed, or
// the store, or a backend, or the database is stopped, and started again later.
class RegionSoak : public Player {
public:
    static constexpr int kProcesses = 3;
    /// A game may spend as long as that under the busy indicator: to notice that its process has gone, to try
    /// the next one, which may be the dead one, and to be told there that the room has ended takes some 30 s,
    /// and a poor line may add some.
    static constexpr float kLongestFreeze = 60;

    void play(std::uint32_t seed, Tally& tally) override {
        long frame = 0;
        const relay::Clock clock = [&frame] { return relay::Milliseconds(frame * 1000 / kFramesPerSecond); };
        RedisStore store;
        LoopbackReferee judge(clock, endgames::openings(seed));
        std::list<RelayProcess> relays;
        for (int process = 0; process < kProcesses; ++process) {
            relays.emplace_back(
                clock, relay::ServerConfig{.regionLobby = store.address(), .referees = {judge.address()}});
        }
        // Each game dials the processes through lines of its own, each game starting with another one.
        std::array<std::string, 2> addresses;
        std::array<Cable*, 2> firstLines{};
        for (int device = 0; device < 2; ++device) {
            for (int turn = 0; turn < kProcesses; ++turn) {
                Cable& cable = std::next(relays.begin(), (device + turn) % kProcesses)->addCable();
                if (turn == 0) firstLines[device] = &cable;
                addresses[device] += (turn == 0 ? "" : ",") + cable.address();
            }
        }
        Hosting& hosting = hostingFor(seed);
        tally.add(std::string("balancer.") + hosting.balancerName());

        Dice dice(seed, 2);
        const Terms terms = dice.oneOf(kRooms);
        const auto launch = [&](std::uint32_t device) {
            return Device({2 * seed + device, dice.oneOf(kScreens), terms.roomId, addresses[device], seed,
                           kDriftShare, hosting.url()},
                          hosting.steady());
        };
        std::array<Device, 2> devices{launch(0), launch(1)};
        Saboteur saboteur(seed, firstLines, tally, Focus::Outages);
        tally.add("cases");
        Referee referee(tally);

        std::array<Status, 2> statuses;
        Outages outages{relays, store, hosting, seed};
        for (;; frame += kFramesPerStep) {
            for (Device& device : devices) {
                Status& status = statuses[&device - devices.data()];
                const float longestBefore = status.longestFreeze;
                status = device.awaitStatus();
                require(status.longestFreeze <= kLongestFreeze,
                        format("a game was frozen for %.1f s", status.longestFreeze));
                // A freeze is put down to the outage that came last before it.
                if (status.longestFreeze > longestBefore) {
                    tally.keepMost(std::string("most.freezeAfter.") + outages.lastName(),
                                   status.longestFreeze);
                }
            }
            const float now = static_cast<float>(frame) / kFramesPerSecond;
            referee.watch(statuses, saboteur, now);
            if (statuses[0].moment == Moment::Gone && statuses[1].moment == Moment::Gone) break;
            saboteur.act(statuses, now);
            outages.follow(saboteur.lastOutage(), now, std::max(statuses[0].match, statuses[1].match), tally);
            outages.keepPace(now);
            // One process after another, so that a case goes the same way every time. Processes that run at
            // once can both create a room for two searches that arrive together, and so never seat them.
            for (RelayProcess& relay : relays) {
                relay.step();
            }
            judge.step();
            for (int device = 0; device < 2; ++device) {
                devices[device].give(saboteur.orderFor(device));
            }
        }
        // Whatever is still down comes back before the games send what they have left.
        outages.end();
        tally.add("requestsCut", hosting.requestsCut());

        referee.judgeMatches(statuses, saboteur);
        requireHonestBoards(judge);
        outages.tallyEnds(statuses, tally);
        closeCase(devices, statuses, terms, seed, tally, hosting.steady());
    }

private:
    /// Each balancer of deploy/ in turn, one case in two; started once for a worker.
    Hosting& hostingFor(std::uint32_t seed) {
        const auto balancer = seed % 2 == 0 ? Hosting::Balancer::Nginx : Hosting::Balancer::HaProxy;
        std::unique_ptr<Hosting>& hosting = hostings[static_cast<int>(balancer)];
        if (!hosting) hosting = std::make_unique<Hosting>(balancer);
        return *hosting;
    }

    std::array<std::unique_ptr<Hosting>, 2> hostings;
};

std::string breakdown(const Tally& tally, std::string_view prefix) {
    std::string text;
    for (const auto& [name, sum] : tally.sums) {
        if (!name.starts_with(prefix)) continue;
        text += format("%s%s %.0f", text.empty() ? "" : ", ", name.c_str() + prefix.size(), sum);
    }
    return text;
}

std::string figures(const Tally& tally) {
    const double playerHours = tally["playerSeconds"] / 3600;
    return format(
        "%.0f matches, %.0f of them rematches, %.0f cut or struck (%s); %.0f games stood still; %.0f failed "
        "searches; %.0f turns agreed, %.0f verdicts agreed (by foul: %s), %.0f matches started late in a "
        "game, %.0f replays drifted, %.0f time-outs, "
        "%.0f items, %.0f striker changes; %.0f lines cut, %.0f one way (at %s); %.1f player-hours on the "
        "board, %.0f of %.0f lines losing 10 %% or more: %.0f drops (%.2f a player-hour), %.0f rejoins, "
        "%.0f s frozen, at most %.1f s at once; %.0f results learned on coming back, in %.1f s on "
        "average, %.1f s at most; %.0f games relaunched, %.0f ends learned after the board had closed, in "
        "%.1f s on average "
        "from the line's return, %.1f s at most",
        tally["matches"], tally["rematches"], tally["struckMatches"], breakdown(tally, "end.").c_str(),
        tally["suspensions"], tally["failedSearches"], tally["turns"], tally["verdicts"],
        breakdown(tally, "foul.").c_str(), tally["lateStarts"], tally["driftedReplays"], tally["timeOuts"],
        tally["items"], tally["strikerChanges"], tally["cuts"], tally["oneWayCuts"],
        breakdown(tally, "cut.").c_str(), playerHours, tally["lossyLines"], 2 * tally["cases"],
        tally["drops"], playerHours > 0 ? tally["drops"] / playerHours : 0, tally["rejoins"],
        tally["frozenSeconds"], tally["most.freezeSeconds"], tally["learned"],
        tally.ratio("learnSeconds", "learned"), tally["most.learnSeconds"], tally["relaunches"],
        tally["settledLater"], tally.ratio("settleSeconds", "settledLater"), tally["most.settleSeconds"]);
}

// A run of the usual length, whose boards have agreed on every verdict, must have seen each of the late
// fouls.
std::string missingFouls(const Tally& tally, int usualCount) {
    if (tally["cases"] < usualCount) return "";
    std::string missing;
    for (const Foul foul : kLateFouls) {
        if (tally[format("foul.%i", static_cast<int>(foul))] > 0) continue;
        missing += format("%s%i", missing.empty() ? "" : ", ", static_cast<int>(foul));
    }
    if (missing.empty()) return "";
    return format("%.0f cases judged no turn with foul %s", tally["cases"], missing.c_str());
}

Kind kindOf(const char* name, const char* summary, Focus focus, int count) {
    Kind kind{.name = name,
              .summary = summary,
              .defaultCount = count,
              .patience = 600,
              .makePlayer = [focus] { return std::make_unique<OnlineSoak>(focus); },
              .figures = figures};
    if (focus == Focus::Everything) {
        kind.complaint = [count](const Tally& tally) { return missingFouls(tally, count); };
    }
    return kind;
}

const Registration online(kindOf("online",
                                 "a match and its rematches between two games, over lines that are cut",
                                 Focus::Everything, 200));
const Registration claims(
    kindOf("online-claim", "the same, each match with one line down until the other player has claimed it",
           Focus::Claims, 20));
const Registration suspensions(kindOf("online-suspend", "the same, each match with one game standing still",
                                      Focus::Suspensions, 20));
const Registration longBreaks(kindOf("online-away",
                                     "the same, each match with both players away past the limit, or one "
                                     "game killed and launched again while away",
                                     Focus::LongBreaks, 20));
const Registration searches(kindOf("online-search",
                                   "only the search, over two lines that lose a fifth of their datagrams",
                                   Focus::Searches, 1000));
const Registration region(
    {.name = "online-region",
     .summary = "a match and its rematches in a region of three relay processes, a store and two backends on "
                "one database behind a balancer: at a moment of each match a relay process or a backend is "
                "killed, or the store, or the database is stopped",
     .defaultCount = 20,
     .patience = 900,
     .makePlayer = [] { return std::make_unique<RegionSoak>(); },
     .figures =
         [](const Tally& tally) {
             return format(
                        "outages: %s; cases behind %s; %.0f requests cut short at a backend; longest "
                        "freeze after each outage (s): %s; matches by what went down in them: %s; ",
                        breakdown(tally, "down.").c_str(), breakdown(tally, "balancer.").c_str(),
                        tally["requestsCut"], breakdown(tally, "most.freezeAfter.").c_str(),
                        breakdown(tally, "ends.").c_str()) +
                    figures(tally);
         }});
const Registration poorLine(kindOf("online-line", "the same, over two poor mobile lines that are never cut",
                                   Focus::PoorLine, 10));

}  // namespace
}  // namespace soak::online
