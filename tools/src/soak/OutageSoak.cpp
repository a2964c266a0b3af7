// Matches, spins and purchases while the backend goes down and up, the game is killed at random moments,
// between frames or inside one, its disk fills up and its settings file is damaged. The player must be told
// the truth: "saved" only of what is in the file, and that nothing is saved while nothing can be. After each
// restart the settings file, the store, the screen and, once it answers, the backend must all hold what the
// screens had shown, or what a kill or a full disk was allowed to take with it: nothing else lost, no pack
// that the platform granted, and nothing counted twice.

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "App/Counters.h"
#include "App/InAppController.h"
#include "App/Keys.h"
#include "App/RecordSync.h"
#include "App/SHUtils.h"
#include "App/SaveWarning.h"
#include "Match/WinningScene.h"
#include "Menus/MainMenuScene.h"
#include "Store/SpinWheel.h"
#include "Widgets/Counter.h"
#include "engine/core/Strings.h"
#include "engine/platform/Files.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Settings.h"
#include "tests/driver/GameDriver.h"
#include "tests/driver/LivePlatform.h"
#include "tests/driver/MatchSetup.h"
#include "tests/driver/ScriptedPlayer.h"
#include "tests/driver/TestBackend.h"
#include "tools/src/soak/Dice.h"
#include "tools/src/soak/SmallDisk.h"
#include "tools/src/soak/Soak.h"

using namespace engine;
using soak::require;

namespace {

namespace fs = std::filesystem;
using Record = std::map<std::string, int>;

enum class Damage { Truncated, Garbage, Folder, Unreadable };
constexpr const char* kDamageNames[] = {"truncated", "garbage", "folder", "unreadable"};

/// Where and when a step ends with the game killed.
struct Kill {
    bool happens = false;
    /// In a frame, after its work and before its save.
    bool insideFrame = false;
    float after = -1;
};

/// What a step leaves behind.
struct Outcome {
    /// What the screen showed last. A kill inside a frame makes it differ from what the game held.
    Record shown;
    Record held;
    /// The counter of a pack that the platform granted, if any.
    std::optional<std::string> packKey;
};

constexpr char kSettingsFile[] = "settings.json";
constexpr float kDiskFullShare = 0.25f;
constexpr float kDamageShare = 0.3f;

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

/// What the file says, read as the next launch would read it. Empty when it cannot be read.
std::optional<Record> inFile(const std::string& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    Settings file;
    file.open(path);
    if (file.problem() != Settings::Problem::None) return std::nullopt;
    Record record;
    for (const char* key : counters::kKeys) {
        record[key] = std::max(file.getInt(key), 0);
    }
    return record;
}

/// Each counter that holds none of the allowed values.
std::string outside(const Record& found, const std::vector<const Record*>& allowed) {
    std::string text;
    for (const auto& entry : found) {
        if (std::ranges::none_of(
                allowed, [&](const Record* record) { return record->at(entry.first) == entry.second; }))
            text += format(" %s %i where %i was shown", entry.first.c_str(), entry.second,
                           allowed.front()->at(entry.first));
    }
    return text;
}

std::string message(const char* text) {
    return format("%s: %s", SaveWarning::kTitle, text);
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
        GameDriver game(
            {.seed = seed, .dataFolder = disk.freshFolder(format("case%u", seed)), .record = false});
        file = game.dataFolder() + '/' + kSettingsFile;
        LivePlatform live(game, backend);
        soak::Dice dice(seed, 0);
        watchTheNotice(game);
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
            Kill kill;
            kill.happens = dice.chance(0.5f);
            kill.insideFrame = kill.happens && dice.chance(0.5f);
            kill.after = kill.happens ? dice.between(0, 3) : -1;
            fillAtOutcome = disk.mounted() && dice.chance(kDiskFullShare);
            Outcome outcome;
            switch (dice.below(3)) {
                case 0: playMatch(game, dice, seed, kill, tally); break;
                case 1: spin(game, kill, tally); break;
                default: outcome.packKey = buy(game, live, dice, kill, outcome, tally); break;
            }
            const bool fullAtTheEnd = disk.isFull() && (kill.happens || dice.chance(0.5f));
            // Unless the game has died already, in the frame that granted a pack.
            if (disk.isFull() && outcome.shown.empty()) checkToldOfFullDisk(game, fullAtTheEnd, tally);
            finish(game, kill, outcome);

            if (kill.happens && dice.chance(0.5f)) http().finishTransfers(std::chrono::seconds(5));
            std::optional<Damage> damage;
            // The owner may read a file that it may not read where the owner is root.
            const int damages = static_cast<int>(std::size(kDamageNames)) - (geteuid() == 0 ? 1 : 0);
            if (kill.happens && dice.chance(kDamageShare)) damage = static_cast<Damage>(dice.below(damages));
            if (kill.happens) {
                tally.add(kill.insideFrame ? "killsInsideFrames" : "killsBetweenFrames");
                // Also the other way round from when the game was killed.
                if (dice.chance(0.3f)) switchBackend(down);
                game.dieBeforeSaving();
                disk.empty();
                if (damage) damageFile(*damage, tally);
                live.relaunchAfterKill();
            } else {
                // The game saves as it closes, and finds room only if there is some.
                live.relaunch();
                disk.empty();
            }
            const std::vector<std::string> messages = awaitMenu(game);
            checkDamageTold(messages, damage);
            if (damage == Damage::Folder || damage == Damage::Unreadable) {
                // Until the file is put right, nothing is saved; then its copy stands in.
                repairFile();
                live.relaunchAfterKill();
                const std::vector<std::string> after = awaitMenu(game);
                require(std::ranges::any_of(after,
                                            [](const std::string& shown) {
                                                return shown.find("Their last good copy has been used") !=
                                                       std::string::npos;
                                            }),
                        "the player was not told that the copy took the place of a file that had gone");
            }
            std::vector<const Record*> allowed{&outcome.shown, &outcome.held};
            if (fullAtTheEnd) allowed.push_back(&atFill);
            checkAfterRestart(game, allowed, outcome);
            shown = stored();
        }
        if (down) switchBackend(true);
        require(game.runUntil([] { return RecordSync::instance().isIdle(); }, kLongestWait),
                "the changes never reached the backend");
        checkBackend(live, shown);
        tally.add("cases");
    }

private:
    void switchBackend(bool up) {
        up ? backend.start() : backend.stop();
        down = !up;
    }

    /// Dismisses every message that the way to the menu showed, and answers them.
    static std::vector<std::string> awaitMenu(GameDriver& game) {
        require(game.runUntil([&] { return game.find<MainMenuScene>() != nullptr; }, 30), "no main menu");
        game.run(1);
        std::vector<std::string> messages;
        while (!game.message().empty()) {
            messages.push_back(game.dismissMessage());
        }
        return messages;
    }

    // "Saved on this device" must never appear while nothing can be saved.
    void watchTheNotice(GameDriver& game) {
        lastNotice = nullptr;
        game.everyFrame(watching, [this, &game] {
            Label* notice = game.findText(RecordSync::kWaitingText);
            if (notice && notice != lastNotice && settings().cannotSave())
                lie = "the game said that it saved while it could not";
            lastNotice = notice;
        });
    }

    /// The disk fills up before the step's outcome, where one is due.
    void fillIfDue() {
        if (!std::exchange(fillAtOutcome, false)) return;
        atFill = stored();
        disk.fill();
    }

    // Where the step has not died inside a frame yet, and should, it does so now.
    static void finish(GameDriver& game, const Kill& kill, Outcome& outcome) {
        if (outcome.shown.empty()) {
            outcome.shown = stored();
            if (kill.insideFrame) {
                game.dieBeforeSaving();
                game.step();
            }
        }
        outcome.held = stored();
    }

    void checkToldOfFullDisk(GameDriver& game, bool stillFull, soak::Tally& tally) {
        tally.add("fullDisks");
        const bool changed = stored() != atFill;
        if (!changed) return;
        // The save at the end of this frame fails, and the next frame says so.
        game.step(2);
        require(game.message() == message(SaveWarning::kCannotSaveText),
                "a save that failed was not told: \"" + game.message() + "\"");
        game.dismissMessage();
        if (stillFull) return;
        disk.empty();
        game.step(2);
        require(game.dismissMessage() == message(SaveWarning::kSavedAgainText),
                "a save that worked was not told");
        tally.add("fullDisksFreed");
    }

    void damageFile(Damage damage, soak::Tally& tally) const {
        tally.add(std::string("damaged.") + kDamageNames[static_cast<int>(damage)]);
        const std::string text = readFile(file).value_or("");
        switch (damage) {
            case Damage::Truncated: fs::resize_file(file, text.size() / 2); break;
            case Damage::Garbage:
                std::ofstream(file) << "\x89garbage{" << text.substr(text.size() / 3);
                break;
            case Damage::Folder:
                fs::remove(file);
                fs::create_directory(file);
                break;
            case Damage::Unreadable: chmod(file.c_str(), 0); break;
        }
    }

    void repairFile() const {
        std::error_code ignored;
        if (fs::is_directory(file, ignored)) fs::remove(file, ignored);
        chmod(file.c_str(), S_IRUSR | S_IWUSR);
    }

    static void checkDamageTold(const std::vector<std::string>& messages, std::optional<Damage> damage) {
        if (!damage) return;
        const char* told = damage == Damage::Truncated || damage == Damage::Garbage
                               ? "Your stored settings were damaged. Their last good copy has been used."
                               : "Your stored settings cannot be read";
        require(
            std::ranges::any_of(
                messages, [&](const std::string& shown) { return shown.find(told) != std::string::npos; }),
            std::string("the player was not told of a file ") + kDamageNames[static_cast<int>(*damage)]);
    }

    void checkAfterRestart(GameDriver& game, const std::vector<const Record*>& allowed,
                           const Outcome& outcome) const {
        require(lie.empty(), lie);
        const std::string wrong = outside(stored(), allowed);
        require(wrong.empty(), "after a restart the store has" + wrong);
        if (outcome.packKey)
            require(counters::get(*outcome.packKey) == outcome.held.at(*outcome.packKey),
                    "a granted pack was lost or counted twice");
        for (const auto& [plate, key] :
             {std::pair{"count_coins.png", keys::kCoins}, {"count_cash.png", keys::kCash}}) {
            const auto* counter = dynamic_cast<const Counter*>(game.findPicture(plate));
            require(counter && counter->label()->text() == std::to_string(counters::get(key)),
                    format("the menu shows other %s", key));
        }
        const std::optional<Record> saved = inFile(file);
        require(saved && differences(stored(), *saved).empty(),
                "the file holds other counters than the screen");
        require(SHUtils::isCurrentUserLogedin(), "a restart logged the player out");
        if (down) return;
        require(game.runUntil([] { return RecordSync::instance().isIdle(); }, kLongestWait),
                "the changes never reached the backend");
    }

    void checkBackend(LivePlatform& live, const Record& shown) const {
        const JsonView user = live.record();
        Record onBackend;
        for (const auto& [key, count] : shown) {
            onBackend[key] = static_cast<int>(user[key].number());
        }
        const std::string wrong = differences(shown, onBackend);
        require(wrong.empty(), "the backend has" + wrong);
        require(differences(shown, stored()).empty(), "the store and the backend disagree");
    }

    // A match against the computer, won with its last stroke or left; killed, when the kill is due, that many
    // seconds into it or into its results.
    void playMatch(GameDriver& game, soak::Dice& dice, std::uint32_t seed, const Kill& kill,
                   soak::Tally& tally) {
        tally.add("matches");
        ScriptedPlayer player(game, seed);
        while (matchsetup::openBotMatch(game, {.entryFee = 100}).turnOrder().moverSeat() != Seat::Lower) {
        }
        game.run(0.2f);
        if (dice.chance(0.3f)) {
            if (kill.happens) {
                fillIfDue();
                return game.run(kill.after);
            }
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
        // Only once the player has let go: a message may then stand over the board.
        if (!ScriptedPlayer::canPlay()) {
            fillIfDue();
            return game.run(std::max(kill.after, 1.0f));
        }
        matchsetup::arrange(*ScriptedPlayer::board(), {{kWhite, kSitter}, {kBlack, {900, 600}}});
        game.run(0.5f);
        require(player.placeStriker(540) && player.aimAt(kSitter) && player.pull(kSitterPull), "no stroke");
        fillIfDue();
        if (kill.happens) return game.run(kill.after);
        require(game.runUntil([&] { return game.find<WinningScene>() != nullptr; }, 30), "no results screen");
        tally.add("wins");
        game.run(3);
    }

    void spin(GameDriver& game, const Kill& kill, soak::Tally& tally) {
        tally.add("spins");
        game.open(SpinWheel::createScene());
        fillIfDue();
        require(game.tapText("SPIN"), "no spin button");
        game.run(kill.happens ? kill.after * 6 : kSpinSeconds);
    }

    // Through the billing sandbox, which the player grants; a kill inside a frame comes in the frame that
    // credits the pack.
    std::optional<std::string> buy(GameDriver& game, LivePlatform& live, soak::Dice& dice, const Kill& kill,
                                   Outcome& outcome, soak::Tally& tally) {
        tally.add("purchases");
        const bool cash = dice.chance(0.5f);
        fillIfDue();
        InAppController::sharedInstence()->buyItem(cash ? "cash_10" : "lw_5");
        game.step();
        require(live.java.isOpen(JavaSide::Dialog::Billing), "no billing dialog");
        if (kill.insideFrame) {
            outcome.shown = stored();
            game.dieBeforeSaving();
        }
        require(live.java.accept(JavaSide::Dialog::Billing), "the pack was not granted");
        if (!kill.insideFrame) game.run(kill.happens ? kill.after : 1);
        return cash ? keys::kCash : keys::kSpins;
    }

    soak::SmallDisk disk;
    TestBackend backend;
    engine::Lifetime watching;
    std::string file;
    Label* lastNotice = nullptr;
    std::string lie;
    bool down = false;
    bool fillAtOutcome = false;
    /// What the file held when the disk filled up.
    Record atFill;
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
                "%.0f cases: %.0f matches (%.0f won), %.0f spins, %.0f purchases; %.0f kills between frames "
                "and %.0f inside one; %.0f full disks (%.0f freed before the restart); files %.0f truncated, "
                "%.0f garbled, %.0f made a folder, %.0f unreadable; %.0f actions while the backend was down, "
                "%.0f while it was up",
                tally["cases"], tally["matches"], tally["wins"], tally["spins"], tally["purchases"],
                tally["killsBetweenFrames"], tally["killsInsideFrames"], tally["fullDisks"],
                tally["fullDisksFreed"], tally["damaged.truncated"], tally["damaged.garbage"],
                tally["damaged.folder"], tally["damaged.unreadable"], tally["actionsWhileDown"],
                tally["actionsWhileUp"]);
        },
});

}  // namespace
