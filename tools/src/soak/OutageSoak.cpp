// Matches, spins and purchases while the backend goes down and up and the game is killed at random moments.
// After each restart the settings store must hold what the screens had shown; once the backend has answered,
// the store, the screen and the backend hold what the backend decided: nothing lost, nothing counted twice.

#include <algorithm>
#include <map>
#include <string>

#include "App/Counters.h"
#include "App/Keys.h"
#include "App/RecordSync.h"
#include "App/SHUtils.h"
#include "Menus/MainMenuScene.h"
#include "engine/core/Strings.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Settings.h"
#include "tests/driver/GameDriver.h"
#include "tests/driver/LivePlatform.h"
#include "tests/driver/TestBackend.h"
#include "tools/src/soak/Dice.h"
#include "tools/src/soak/Errands.h"
#include "tools/src/soak/Soak.h"

using namespace engine;
using soak::require;

namespace {

using Record = std::map<std::string, int>;

constexpr int kSteps = 6;
constexpr float kLongestWait = 120;

Record stored() {
    Record record;
    for (const char* key : counters::kKeys) {
        record[key] = counters::get(key);
    }
    return record;
}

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
        GameDriver game({.seed = seed, .record = false});
        LivePlatform live(game, backend);
        soak::Dice dice(seed, 0);
        if (down) switchBackend(true);
        live.signIn({{keys::kCoins, 5000}, {keys::kSpins, 40}, {keys::kCash, 100}});
        settings().setBool(keys::kPlayTutorial, false);
        // The menu's first visit of the day grants a spin.
        live.relaunch();
        awaitMenu(game);
        Record shown = stored();

        for (int step = 0; step < kSteps; ++step) {
            if (dice.chance(0.35f)) switchBackend(down);
            // As a line that breaks after the backend has made an update, before its answer is back.
            if (!down && dice.chance(0.2f)) backend.loseNextAnswer();
            tally.add(down ? "actionsWhileDown" : "actionsWhileUp");
            const bool killed = dice.chance(0.5f);
            const float cutAfter = killed ? dice.between(0, 3) : -1;
            switch (dice.below(3)) {
                case 0: soak::errands::playMatch(game, dice, seed, cutAfter, tally); break;
                case 1:
                    soak::errands::spin(game, cutAfter < 0 ? soak::errands::kSpinSeconds : cutAfter * 6,
                                        tally);
                    break;
                default: soak::errands::buy(game, dice, backend, cutAfter, tally); break;
            }
            if (killed && dice.chance(0.5f)) http().finishTransfers(std::chrono::seconds(5));
            shown = stored();
            if (killed) {
                tally.add("kills");
                // Also the other way round from when the game was killed.
                if (dice.chance(0.3f)) switchBackend(down);
                live.relaunchAfterKill();
            } else {
                live.relaunch();
            }
            const std::string wrong = differences(shown, stored());
            require(wrong.empty(), "after a restart the store has" + wrong);
            awaitMenu(game);
            shown = checkAfterRestart(game, shown);
        }
        if (down) switchBackend(true);
        require(game.runUntil([] { return RecordSync::instance().isIdle(); }, kLongestWait),
                "the changes never reached the backend");
        game.step(2);
        checkBackend(live, stored());
        tally.add("cases");
    }

private:
    void switchBackend(bool up) {
        up ? backend.start() : backend.stop();
        down = !up;
    }

    static void awaitMenu(GameDriver& game) {
        require(game.runUntil([&] { return game.find<MainMenuScene>() != nullptr; }, 30), "no main menu");
        game.run(1);
        game.dismissMessage();
    }

    /// Answers what the screens show once the backend, if it is up, has answered.
    Record checkAfterRestart(GameDriver& game, const Record& shown) const {
        require(SHUtils::isCurrentUserLogedin(), "a restart logged the player out");
        if (!down) {
            require(game.runUntil([] { return RecordSync::instance().isIdle(); }, kLongestWait),
                    "the changes never reached the backend");
            game.step(2);
        }
        Record now = down ? shown : stored();
        require(game.shows(std::to_string(now.at(keys::kCoins))), "the menu shows other coins");
        return now;
    }

    void checkBackend(LivePlatform& live, const Record& shown) const {
        const JsonView user = live.record();
        Record onBackend;
        for (const auto& [key, count] : shown) {
            onBackend[key] = static_cast<int>(user[key].number());
        }
        const std::string wrong = differences(shown, onBackend);
        require(wrong.empty(), "the backend has" + wrong);
        require(live.backend.balanced(SHUtils::getCurrentUserObjID()).empty(), "the ledger does not add up");
    }

    TestBackend backend;
    bool down = false;
};

const soak::Registration outage({
    .name = "outage",
    .summary = "matches, spins and purchases while the backend goes down and the game is killed",
    .defaultCount = 100,
    .patience = 600,
    .makePlayer = [] { return std::make_unique<OutageSoak>(); },
    .figures =
        [](const soak::Tally& tally) {
            return format(
                "%.0f cases: %.0f matches (%.0f won), %.0f spins, %.0f purchases, %.0f kills; "
                "%.0f actions while the backend was down, %.0f while it was up",
                tally["cases"], tally["matches"], tally["wins"], tally["spins"], tally["purchases"],
                tally["kills"], tally["actionsWhileDown"], tally["actionsWhileUp"]);
        },
});

}  // namespace
