// Matches, spins and purchases while the backend goes down and up and the game is killed at random moments.
// After each restart the settings store must hold what the screens had shown; once the backend has answered,
// the store, the screen and the backend hold what the backend decided: nothing lost, nothing counted twice.

#include <algorithm>
#include <map>
#include <string>

#include "App/Counters.h"
#include "App/InAppController.h"
#include "App/Keys.h"
#include "App/RecordSync.h"
#include "App/SHUtils.h"
#include "Match/WinningScene.h"
#include "Menus/MainMenuScene.h"
#include "Store/SpinWheel.h"
#include "engine/core/Strings.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Settings.h"
#include "tests/driver/GameDriver.h"
#include "tests/driver/LivePlatform.h"
#include "tests/driver/MatchSetup.h"
#include "tests/driver/ScriptedPlayer.h"
#include "tests/driver/TestBackend.h"
#include "tools/src/soak/Dice.h"
#include "tools/src/soak/Soak.h"

using namespace engine;
using soak::require;

namespace {

using Record = std::map<std::string, int>;

constexpr int kSteps = 6;
constexpr int kWhite = 2;
constexpr int kBlack = 11;
/// In a straight line from the middle of the lower baseline to the upper left pocket.
constexpr Vec2 kSitter{155, 871};
constexpr float kSitterPull = 0.45f;
/// Straight ahead of the striker's middle place, near enough to go down at full power.
constexpr Vec2 kOpening{440, 386};
constexpr float kSpinSeconds = 16;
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
                case 0: playMatch(game, dice, seed, cutAfter, tally); break;
                case 1: spin(game, cutAfter < 0 ? kSpinSeconds : cutAfter * 6, tally); break;
                default: buy(game, dice, cutAfter, tally); break;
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
        const Record now = down ? shown : stored();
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

    // A match against the computer, won with its last stroke or left; killed, when `cutAfter` is not
    // negative, that many seconds into it or into its results.
    static void playMatch(GameDriver& game, soak::Dice& dice, std::uint32_t seed, float cutAfter,
                          soak::Tally& tally) {
        tally.add("matches");
        ScriptedPlayer player(game, seed);
        while (matchsetup::openBotMatch(game, {.entryFee = 50}).turnOrder().moverSeat() != Seat::Lower) {
        }
        game.run(0.2f);
        if (dice.chance(0.3f)) {
            if (cutAfter >= 0) return game.run(cutAfter);
            require(game.tapPicture("menu_button.png"), "no match menu");
            game.run(0.5f);
            require(game.tapText("Leave") && game.tapPicture("btn_leave.png"), "no way to leave");
            game.step(2);
            return;
        }
        // A first stroke that pots, so that the player keeps the turn with a colour. Should it not, the
        // computer plays on until the step ends.
        matchsetup::arrange(*ScriptedPlayer::board(),
                            {{kWhite, kOpening}, {kWhite + 1, {900, 540}}, {kBlack, {950, 600}}});
        const int turn = ScriptedPlayer::board()->turnNumber();
        require(player.aimAt(kOpening) && player.pull(1), "no opening stroke");
        require(game.runUntil(
                    [&] { return !ScriptedPlayer::board() || ScriptedPlayer::board()->turnNumber() > turn; }),
                "the opening stroke never ended");
        game.run(0.2f);
        if (!ScriptedPlayer::canPlay()) return game.run(std::max(cutAfter, 1.0f));
        matchsetup::arrange(*ScriptedPlayer::board(), {{kWhite, kSitter}, {kBlack, {900, 600}}});
        game.run(0.5f);
        require(player.placeStriker(540) && player.aimAt(kSitter) && player.pull(kSitterPull), "no stroke");
        if (cutAfter >= 0) return game.run(cutAfter);
        require(game.runUntil([&] { return game.find<WinningScene>() != nullptr; }, 30), "no results screen");
        tally.add("wins");
        game.run(3);
    }

    static void spin(GameDriver& game, float seconds, soak::Tally& tally) {
        tally.add("spins");
        game.open(SpinWheel::createScene());
        require(game.tapText("SPIN"), "no spin button");
        game.run(seconds);
    }

    static void buy(GameDriver& game, soak::Dice& dice, float cutAfter, soak::Tally& tally) {
        tally.add("purchases");
        InAppController::sharedInstence()->onInAppResponse(true, "", dice.chance(0.5f) ? "cash_10" : "lw_5");
        game.run(cutAfter >= 0 ? cutAfter : 1);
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
