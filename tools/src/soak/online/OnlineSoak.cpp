// Two games, each in its own process, play each other over the real relay while their lines are cut. All
// three keep one virtual clock, so a case runs as fast as the machine allows and the same way every time.

#include <algorithm>
#include <list>
#include <optional>

#include "engine/core/Strings.h"
#include "tests/rig/LoopbackReferee.h"
#include "tests/rig/LoopbackRelay.h"
#include "tests/rig/RedisStore.h"
#include "tools/src/soak/online/Device.h"
#include "tools/src/soak/online/Referee.h"

using engine::format;

namespace soak::online {
namespace {

constexpr std::array<engine::Size, 5> kScreens{
    {{1920, 1080}, {2400, 1080}, {1024, 768}, {1280, 800}, {854, 480}}};

// Closes both games, and holds the backend's record of each to what its game counted.
void closeCase(std::array<Device, 2>& devices, const std::array<Status, 2>& statuses, const Terms& terms,
               Tally& tally) {
    for (int device = 0; device < 2; ++device) {
        const Status& status = statuses[device];
        devices[device].finish();
        Referee::audit(status, terms, TestBackend::shared().user(status.objectId.text()));
        tally.add("timeOuts", status.timeOuts);
        tally.add("items", status.itemsUsed);
        tally.add("strikerChanges", status.strikerChanges);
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
        LoopbackReferee judge(clock);
        LoopbackRelay relay(clock, {.referees = {judge.address()}});
        const std::array cables{&relay.addCable(), &relay.addCable()};

        Dice dice(seed, 2);
        const Terms terms = dice.oneOf(kRooms);
        const auto launch = [&](std::uint32_t device) {
            return Device({2 * seed + device, dice.oneOf(kScreens), terms.roomId, cables[device]->address()},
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
        closeCase(devices, statuses, terms, tally);
    }

private:
    Focus focus;
    const TestBackend& backend = TestBackend::shared();
};

// The same, in a region of three relay processes on one store: each game is told of all three, and at a
// moment of each match one process, or the store, is killed and started again later.
class RegionSoak : public Player {
public:
    static constexpr int kProcesses = 3;

    void play(std::uint32_t seed, Tally& tally) override {
        long frame = 0;
        const relay::Clock clock = [&frame] { return relay::Milliseconds(frame * 1000 / kFramesPerSecond); };
        RedisStore store;
        LoopbackReferee judge(clock);
        std::list<LoopbackRelay> relays;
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

        Dice dice(seed, 2);
        const Terms terms = dice.oneOf(kRooms);
        const auto launch = [&](std::uint32_t device) {
            return Device({2 * seed + device, dice.oneOf(kScreens), terms.roomId, addresses[device]},
                          backend);
        };
        std::array<Device, 2> devices{launch(0), launch(1)};
        Saboteur saboteur(seed, firstLines, tally, Focus::Outages);
        tally.add("cases");
        Referee referee(tally);

        std::array<Status, 2> statuses;
        bool down = false;
        for (;; frame += kFramesPerStep) {
            for (Device& device : devices) {
                statuses[&device - devices.data()] = device.awaitStatus();
            }
            const float now = static_cast<float>(frame) / kFramesPerSecond;
            referee.watch(statuses, saboteur, now);
            if (statuses[0].moment == Moment::Gone && statuses[1].moment == Moment::Gone) break;
            saboteur.act(statuses, now);
            // A process that is down stands still, as a process that hangs: it answers nothing, takes nothing
            // out of the lobby, and its lease lapses; later it carries on. The games share its socket, so it
            // cannot be started again on its port.
            const std::optional<Outage>& outage = saboteur.lastOutage();
            const bool due = outage && now >= outage->from && now < outage->until;
            if (std::exchange(down, due) != due && outage->process == Outage::kStore) {
                due ? store.stop() : store.start();
            }
            const int killed = down && outage ? outage->process : Outage::kStore;
            int process = 0;
            for (LoopbackRelay& relay : relays) {
                if (process++ != killed) relay.step();
            }
            judge.step();
            for (int device = 0; device < 2; ++device) {
                devices[device].give(saboteur.orderFor(device));
            }
        }

        referee.judgeMatches(statuses, saboteur);
        requireHonestBoards(judge);
        closeCase(devices, statuses, terms, tally);
    }

private:
    const TestBackend& backend = TestBackend::shared();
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
        "searches; %.0f turns agreed, %.0f time-outs, "
        "%.0f items, %.0f striker changes; %.0f lines cut, %.0f one way (at %s); %.1f player-hours on the "
        "board, %.0f of %.0f lines losing 10 %% or more: %.0f drops (%.2f a player-hour), %.0f rejoins, "
        "%.0f s frozen, at most %.1f s at once; %.0f results learned on coming back, in %.1f s on "
        "average, %.1f s at most; %.0f games relaunched, %.0f ends learned after the board had closed, in "
        "%.1f s on average "
        "from the line's return, %.1f s at most",
        tally["matches"], tally["rematches"], tally["struckMatches"], breakdown(tally, "end.").c_str(),
        tally["suspensions"], tally["failedSearches"], tally["turns"], tally["timeOuts"], tally["items"],
        tally["strikerChanges"], tally["cuts"], tally["oneWayCuts"], breakdown(tally, "cut.").c_str(),
        playerHours, tally["lossyLines"], 2 * tally["cases"], tally["drops"],
        playerHours > 0 ? tally["drops"] / playerHours : 0, tally["rejoins"], tally["frozenSeconds"],
        tally["most.freezeSeconds"], tally["learned"], tally.ratio("learnSeconds", "learned"),
        tally["most.learnSeconds"], tally["relaunches"], tally["settledLater"],
        tally.ratio("settleSeconds", "settledLater"), tally["most.settleSeconds"]);
}

Kind kindOf(const char* name, const char* summary, Focus focus, int count) {
    return {.name = name,
            .summary = summary,
            .defaultCount = count,
            .patience = 600,
            .makePlayer = [focus] { return std::make_unique<OnlineSoak>(focus); },
            .figures = figures};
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
     .summary = "a match and its rematches in a region of three relay processes and a "
                "store, one process standing still or the store killed at a moment of each match",
     .defaultCount = 20,
     .patience = 900,
     .makePlayer = [] { return std::make_unique<RegionSoak>(); },
     .figures =
         [](const Tally& tally) {
             return format("%.0f processes and %.0f stores killed; ", tally["processOutages"],
                           tally["storeOutages"]) +
                    figures(tally);
         }});
const Registration poorLine(kindOf("online-line", "the same, over two poor mobile lines that are never cut",
                                   Focus::PoorLine, 10));

}  // namespace
}  // namespace soak::online
