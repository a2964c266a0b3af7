// One account on two devices, which take turns: matches, spins and purchases, through a balancer in front of
// two backends that holds requests, sends them to both, sends them again and cuts their answers, while a
// backend goes down and the game is killed. At the end every stored counter equals the sum of its rows in the
// ledger, each device's store and screen show the backend's record, and no request was counted twice. Each
// device also meets the faults of a device of its own: kills inside a frame, a full disk, a damaged file.

#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "App/Config.h"
#include "App/Counters.h"
#include "App/JsonConverter.h"
#include "App/Keys.h"
#include "App/RecordSync.h"
#include "App/SHUtils.h"
#include "App/SessionManager.h"
#include "engine/core/Strings.h"
#include "engine/platform/Settings.h"
#include "tests/driver/GameDriver.h"
#include "tests/driver/LivePlatform.h"
#include "tests/driver/ScratchFolder.h"
#include "tests/driver/TestBackend.h"
#include "tools/src/soak/Dice.h"
#include "tools/src/soak/Errands.h"
#include "tools/src/soak/Faults.h"
#include "tools/src/soak/Soak.h"

using namespace engine;
using soak::require;
using namespace std::chrono_literals;

namespace {

constexpr int kSteps = 6;
constexpr int kDevices = 2;
constexpr float kKillShare = 0.4f;
constexpr float kLongestWait = 120;

/// The balancer of balancer.mjs, for as long as this object lives.
class Balancer {
public:
    Balancer(std::uint32_t seed, const TestBackend& first, const TestBackend& second) {
        const std::string portFile = folder.path() + "/port";
        point(first, second);
        const std::string command =
            format("setsid -f node '%s/tools/src/soak/ledger/balancer.mjs' '%s' %i %u", BRIMSTALL_SOURCE_DIR,
                   portFile.c_str(), getpid(), seed);
        require(std::system(command.c_str()) == 0, "the balancer did not start");
        for (int tries = 0; tries < 200 && !std::filesystem::exists(portFile); ++tries) {
            std::this_thread::sleep_for(50ms);
        }
        std::string port;
        std::ifstream(portFile) >> port;
        require(!port.empty(), "the balancer has no port");
        url = "http://127.0.0.1:" + port + "/parse";
    }

    /// The backends that it forwards to from the next request on.
    void point(const TestBackend& first, const TestBackend& second) const {
        const std::string file = folder.path() + "/port.backends";
        std::ofstream(file + ".part") << first.url() << '\n' << second.url() << '\n';
        std::filesystem::rename(file + ".part", file);
    }

    /// How many requests for the record it held, sent to both backends, sent again, and cut off.
    void addCounts(soak::Tally& tally) const {
        std::ifstream counts(folder.path() + "/port.counts");
        for (const char* name : {"held", "doubled", "retried", "answersCut"}) {
            double count = 0;
            counts >> count;
            tally.add(name, count);
        }
    }

    std::string url;

private:
    ScratchFolder folder;
};

int recordCounter(const JsonView& record, const char* key) {
    return static_cast<int>(record[key].number());
}

class LedgerSoak : public soak::Player {
public:
    LedgerSoak() : database(TestBackend::startDatabase()) {
        backends[0] = std::make_unique<TestBackend>(database);
        backends[1] = startSecond();
    }

    void play(std::uint32_t seed, soak::Tally& tally) override {
        soak::Dice dice(seed, 0);
        const Balancer balancer(seed, *backends[0], *backends[1]);
        const TestBackend::Account account =
            backends[0]->createUser({{keys::kCoins, 5000}, {keys::kSpins, 40}, {keys::kCash, 100}});
        std::array<std::string, kDevices> devices;
        for (int device = 0; device < kDevices; ++device) {
            devices[device] = faults.freshFolder(format("case%u-device%i", seed, device));
        }
        std::array<bool, kDevices> signedIn{};
        int spins = 0;
        int purchases = 0;

        for (int step = 0; step < kSteps; ++step) {
            const int device = dice.below(kDevices);
            // One backend is cut off for the step now and then, as one that has died.
            const int cut = dice.chance(0.3f) ? dice.below(2) : -1;
            if (cut >= 0) backends[cut]->stop();
            {
                Session session(seed + step, devices[device], balancer.url, *backends[cut == 0 ? 1 : 0]);
                faults.watch(session.game);
                if (!std::exchange(signedIn[device], true)) session.signIn(account);
                session.launchToMenu();
                const soak::errands::Cut killed = faults.roll(dice, kKillShare);
                const soak::errands::BeforeOutcome fill = faults.beforeOutcome();
                soak::errands::Outcome outcome;
                switch (dice.below(3)) {
                    case 0:
                        outcome = soak::errands::playMatch(session.game, dice, seed, killed, fill, tally);
                        break;
                    case 1:
                        ++spins;
                        outcome = soak::errands::spin(session.game, killed, fill, tally);
                        break;
                    default:
                        ++purchases;
                        outcome = soak::errands::buy(session.game, session.live, dice, killed, fill, tally);
                        break;
                }
                faults.settle(session.game, dice, killed, outcome, tally);
                // Or the second backend dies in the middle of whatever it does, and another takes its place.
                if (cut < 0 && dice.chance(0.2f)) killSecond(balancer, dice.between(0, 0.5f), tally);
                faults.relaunch(session.game, session.live, dice, killed, tally);
                // Whatever the device left unanswered, the other one plays on top of it: the pack is checked
                // in the ledger at the end.
                faults.check(session.game, outcome);
            }
            if (cut >= 0) {
                tally.add("backendsCut");
                backends[cut]->start();
            }
        }

        // Each device once more, until the backend has answered all that it kept.
        for (int device = 0; device < kDevices; ++device) {
            if (!signedIn[device]) continue;
            Session session(seed + kSteps + device, devices[device], balancer.url, *backends[0]);
            faults.watch(session.game);
            session.launchToMenu();
            require(session.game.runUntil([] { return RecordSync::instance().isIdle(); }, kLongestWait),
                    "the requests never reached the backend");
            session.game.step(2);
            session.checkShowsRecord(*backends[1], account.objectId);
            faults.checkAgree(session.game);
        }
        checkLedger(account.objectId, spins, purchases, tally);
        balancer.addCounts(tally);
        tally.add("cases");
    }

private:
    /// One device's game, from launch to kill or close.
    struct Session {
        Session(std::uint32_t seed, const std::string& folder, const std::string& balancer,
                const TestBackend& backend)
            : game({.seed = seed, .dataFolder = folder, .record = false}), live(game, backend) {
            config().backendBaseUrl = balancer;
        }

        /// As the login screen leaves a device that signs in to the account.
        void signIn(const TestBackend::Account& account) {
            const std::string body = format(R"({"username": "%s", "password": "%s"})",
                                            account.username.c_str(), account.password.c_str());
            const std::string user = live.backend.asPlayer("POST", "/login", body).body;
            SHUtils::saveCurrentuser(JsonConverter::dictionaryFrom(user));
            require(SHUtils::isCurrentUserLogedin(), "no login");
            settings().setBool(keys::kPlayTutorial, false);
        }

        void launchToMenu() {
            live.relaunch();
            soak::Faults::awaitMenu(game);
        }

        void checkShowsRecord(const TestBackend& backend, const std::string& objectId) {
            const JsonView record = backend.user(objectId);
            for (const char* key : counters::kKeys) {
                require(counters::get(key) == recordCounter(record, key),
                        format("a device has %s %i where the backend has %i", key, counters::get(key),
                               recordCounter(record, key)));
            }
            require(settings().getString(keys::kUnlockedStrikers) == record[keys::kUnlockedStrikers].text(),
                    "a device owns other strikers");
            require(game.shows(std::to_string(counters::get(keys::kCoins))), "the menu shows other coins");
        }

        GameDriver game;
        LivePlatform live;
    };

    void checkLedger(const std::string& objectId, int spins, int purchases, soak::Tally& tally) const {
        const std::string wrong = backends[1]->balanced(objectId);
        require(wrong.empty(), "the ledger's sums differ from the record in" + wrong);
        int spinRows = 0;
        int packRows = 0;
        for (const JsonView& row : backends[0]->ledger(objectId)) {
            spinRows += row["kind"].text() == "wheel_spin";
            packRows += row["kind"].text() == "pack_granted";
            // Every spin had a spin to take, and every pack a receipt of the sandbox.
            const std::string refused = row["refused"].exists() ? row["refused"].text() : "";
            const bool paid = row["kind"].text() == "wheel_spin" || row["kind"].text() == "pack_granted";
            require(!paid || refused.empty(), row["kind"].text() + " refused: " + refused);
            if (!refused.empty()) tally.add("refused");
        }
        // A kill in the very frame of a spin may lose it, before it was asked for. The platform keeps a pack
        // until the game has saved it, so every pack arrives, whatever befell the game; none may count twice.
        require(spinRows <= spins, format("%i spins in the ledger for %i spun", spinRows, spins));
        require(packRows == purchases, format("%i packs in the ledger for %i bought", packRows, purchases));
        tally.add("lostToKills", spins - spinRows);
    }

    /// Starts one that trusts the first one's billing sandbox, as the backends of one database trust one.
    std::unique_ptr<TestBackend> startSecond() const {
        setenv("BRIMSTALL_SANDBOX_URL", backends[0]->sandboxUrl().c_str(), 1);
        auto backend = std::make_unique<TestBackend>(database);
        unsetenv("BRIMSTALL_SANDBOX_URL");
        return backend;
    }

    /// Kills the second after `seconds` of real time, in which the game of the last step may still be
    /// sending.
    void killSecond(const Balancer& balancer, float seconds, soak::Tally& tally) {
        std::this_thread::sleep_for(std::chrono::duration<float>(seconds));
        backends[1]->kill();
        backends[1] = startSecond();
        balancer.point(*backends[0], *backends[1]);
        tally.add("backendsKilled");
    }

    // First, before the backends start a thread.
    soak::Faults faults;
    std::string database;
    std::array<std::unique_ptr<TestBackend>, 2> backends;
};

const soak::Registration ledger({
    .name = "ledger",
    .summary = "one account on two devices through a balancer that holds, doubles and retries its requests, "
               "while backends die, the game is killed, its disk fills up and its settings are damaged",
    .defaultCount = 200,
    .patience = 600,
    .makePlayer = [] { return std::make_unique<LedgerSoak>(); },
    .figures =
        [](const soak::Tally& tally) {
            return format(
                "%.0f cases: %.0f matches (%.0f won), %.0f spins, %.0f purchases; %s; %.0f backends "
                "cut off and %.0f killed; requests held %.0f, doubled %.0f, sent again %.0f, answers cut "
                "%.0f; %.0f spins lost to a kill in their own frame; %.0f requests refused",
                tally["cases"], tally["matches"], tally["wins"], tally["spins"], tally["purchases"],
                soak::Faults::figures(tally).c_str(), tally["backendsCut"], tally["backendsKilled"],
                tally["held"], tally["doubled"], tally["retried"], tally["answersCut"], tally["lostToKills"],
                tally["refused"]);
        },
});

}  // namespace
