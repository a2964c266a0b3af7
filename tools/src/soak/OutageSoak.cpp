// Matches, spins and purchases while the backend goes down and up, the game is killed at random moments,
// between frames or inside one, its disk fills up and its settings file is damaged. After each restart the
// settings file, the store and the menu hold what the screens had shown, or what a kill or a full disk was
// allowed to take with it, and a granted pack is there once; once the backend has answered, they and the
// backend hold what the backend decided: nothing lost, nothing counted twice.

#include <map>
#include <string>

#include "App/Counters.h"
#include "App/Keys.h"
#include "App/RecordSync.h"
#include "App/SHUtils.h"
#include "engine/core/Strings.h"
#include "engine/platform/Settings.h"
#include "tests/driver/GameDriver.h"
#include "tests/driver/LivePlatform.h"
#include "tests/driver/TestBackend.h"
#include "tools/src/soak/Dice.h"
#include "tools/src/soak/Errands.h"
#include "tools/src/soak/Faults.h"
#include "tools/src/soak/Soak.h"

using namespace engine;
using soak::require;
using soak::errands::Record;

namespace {

constexpr int kSteps = 6;
constexpr float kKillShare = 0.5f;
constexpr float kLongestWait = 120;

std::string differences(const Record& expected, const Record& found) {
    std::string text;
    for (const auto& [key, count] : expected) {
        if (found.at(key) != count)
            text += format(" %s %i where %i was shown", key.c_str(), found.at(key), count);
    }
    return text;
}

class OutageSoak : public soak::Player {
public:
    void play(std::uint32_t seed, soak::Tally& tally) override {
        GameDriver game(
            {.seed = seed, .dataFolder = faults.freshFolder(format("case%u", seed)), .record = false});
        LivePlatform live(game, backend);
        soak::Dice dice(seed, 0);
        faults.watch(game);
        if (down) switchBackend(true);
        live.signIn({{keys::kCoins, 5000}, {keys::kSpins, 40}, {keys::kCash, 100}});
        settings().setBool(keys::kPlayTutorial, false);
        // The menu's first visit of the day grants a spin.
        live.relaunch();
        soak::Faults::awaitMenu(game);

        for (int step = 0; step < kSteps; ++step) {
            if (dice.chance(0.35f)) switchBackend(down);
            // As a line that breaks after the backend has made an update, before its answer is back.
            if (!down && dice.chance(0.2f)) backend.loseNextAnswer();
            tally.add(down ? "actionsWhileDown" : "actionsWhileUp");
            const soak::errands::Cut cut = faults.roll(dice, kKillShare);
            const soak::errands::BeforeOutcome fill = faults.beforeOutcome();
            soak::errands::Outcome outcome;
            switch (dice.below(3)) {
                case 0: outcome = soak::errands::playMatch(game, dice, seed, cut, fill, tally); break;
                case 1: outcome = soak::errands::spin(game, cut, fill, tally); break;
                default: outcome = soak::errands::buy(game, live, dice, cut, fill, tally); break;
            }
            faults.settle(game, dice, cut, outcome, tally);
            // Also the other way round from when the game was killed.
            if (cut.happens() && dice.chance(0.3f)) switchBackend(down);
            faults.relaunch(game, live, dice, cut, tally);
            faults.check(game, outcome);
            if (!down) awaitAnswers(game);
            soak::Faults::checkPack(outcome);
            // The backend may have decided otherwise than the game.
            faults.checkAgree(game);
        }
        if (down) switchBackend(true);
        awaitAnswers(game);
        checkBackend(live);
        tally.add("cases");
    }

private:
    void switchBackend(bool up) {
        up ? backend.start() : backend.stop();
        down = !up;
    }

    static void awaitAnswers(GameDriver& game) {
        require(game.runUntil([] { return RecordSync::instance().isIdle(); }, kLongestWait),
                "the changes never reached the backend");
        game.step(2);
    }

    void checkBackend(LivePlatform& live) const {
        const Record shown = soak::errands::stored();
        const JsonView user = live.record();
        Record onBackend;
        for (const auto& [key, count] : shown) {
            onBackend[key] = static_cast<int>(user[key].number());
        }
        const std::string wrong = differences(shown, onBackend);
        require(wrong.empty(), "the backend has" + wrong);
        require(live.backend.balanced(SHUtils::getCurrentUserObjID()).empty(), "the ledger does not add up");
    }

    // First, before the backend starts a thread.
    soak::Faults faults;
    TestBackend backend;
    bool down = false;
};

const soak::Registration outage({
    .name = "outage",
    .summary = "matches, spins and purchases while the backend goes down, the game is killed, its disk "
               "fills up and its settings are damaged",
    .defaultCount = 100,
    .patience = 600,
    .makePlayer = [] { return std::make_unique<OutageSoak>(); },
    .figures =
        [](const soak::Tally& tally) {
            return format(
                "%.0f cases: %.0f matches (%.0f won), %.0f spins, %.0f purchases; %s; %.0f actions while "
                "the backend was down, %.0f while it was up",
                tally["cases"], tally["matches"], tally["wins"], tally["spins"], tally["purchases"],
                soak::Faults::figures(tally).c_str(), tally["actionsWhileDown"], tally["actionsWhileUp"]);
        },
});

}  // namespace
