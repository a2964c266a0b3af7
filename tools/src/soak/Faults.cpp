/*
 * Puts a step of a soak through kills, a full disk and a damaged settings file, and fails it when
 * counters are lost or the player is told something untrue. The order is watch, roll, the errand
 * with beforeOutcome, settle, relaunch and check, because decisions travel in the members: roll
 * plans the fill, the errand sets it off and so notes atFill, settle decides whether the disk
 * stays full, and relaunch notes afterRestart, which check holds against the errand's records.
 * relaunch empties the disk whether it kills or closes the game.
 */
#include "tools/src/soak/Faults.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "App/Counters.h"
#include "App/Keys.h"
#include "App/RecordSync.h"
#include "App/SHUtils.h"
#include "App/SaveWarning.h"
#include "Menus/MainMenuScene.h"
#include "Widgets/Counter.h"
#include "engine/core/Strings.h"
#include "engine/platform/Files.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Settings.h"

using namespace engine;

namespace soak {
namespace {

namespace fs = std::filesystem;
using errands::Record;

// In the order of Damage, whose values index it. Unreadable must stay last: under root relaunch
// draws from 3 kinds instead of 4, which leaves out just that one.
constexpr const char* kDamageNames[] = {"truncated", "garbage", "folder", "unreadable"};
constexpr char kSettingsFile[] = "settings.json";
constexpr float kInsideFrameShare = 0.5f;
constexpr float kDiskFullShare = 0.25f;
constexpr float kDamageShare = 0.3f;
constexpr float kLongestCut = 3;
constexpr char kCopyUsed[] = "Their last good copy has been used";

/// What the file says, read as the next launch would read it. Nothing when it cannot be read.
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
        const std::string& key = entry.first;
        // Counters are judged one by one, so coins from one allowed record may stand beside cash
        // from another. With 100 shown and 150 held, 150 passes and 120 is reported. `allowed`
        // must not be empty.
        if (std::ranges::none_of(allowed,
                                 [&](const Record* record) { return record->at(key) == entry.second; }))
            text += format(" %s %i where %i was shown", key.c_str(), entry.second, allowed.front()->at(key));
    }
    return text;
}

std::string titled(const char* text) {
    return format("%s: %s", SaveWarning::kTitle, text);
}

bool anyHolds(const std::vector<std::string>& messages, std::string_view text) {
    return std::ranges::any_of(
        messages, [&](const std::string& shown) { return shown.find(text) != std::string::npos; });
}

}  // namespace

void Faults::watch(GameDriver& game) {
    file = game.dataFolder() + '/' + kSettingsFile;
    lastNotice = nullptr;
    // "Saved on this device" must never appear while nothing can be saved.
    game.everyFrame(watching, [this, &game] {
        Label* notice = game.findText(RecordSync::kWaitingText);
        // A notice is judged only in the frame where it appears, so one that was true then is no
        // lie if the disk fills while it still stands. The finding is kept for check to raise.
        if (notice && notice != lastNotice && settings().cannotSave())
            lie = "the game said that it saved while it could not";
        lastNotice = notice;
    });
}

errands::Cut Faults::roll(Dice& dice, float killShare) {
    errands::Cut cut;
    if (dice.chance(killShare)) {
        cut.insideFrame = dice.chance(kInsideFrameShare);
        cut.after = dice.between(0, kLongestCut);
    }
    // Set on every call, which also clears a fill left over from an errand that never reached its
    // outcome, such as a match left by its menu.
    fillAtOutcome = disk.mounted() && dice.chance(kDiskFullShare);
    return cut;
}

void Faults::fillIfDue() {
    if (!std::exchange(fillAtOutcome, false)) return;
    // Taken before the fill, because saves may fail from here on and a restart may come back to
    // this record.
    atFill = errands::stored();
    disk.fill();
}

void Faults::settle(GameDriver& game, Dice& dice, const errands::Cut& cut, errands::Outcome& outcome,
                    Tally& tally) {
    // Decided before the check below, which frees the disk unless this is set. With a kill the
    // disk stays full until the game is dead.
    fullAtTheEnd = disk.isFull() && (cut.happens() || dice.chance(0.5f));
    // Unless the game has died already, in the frame that granted a pack.
    if (disk.isFull() && outcome.shown.empty()) checkToldOfFullDisk(game, tally);
    errands::finish(game, cut, outcome);
}

void Faults::checkToldOfFullDisk(GameDriver& game, Tally& tally) {
    tally.add("fullDisks");
    if (errands::stored() == atFill) return;
    // The save at the end of this frame fails, and the next frame says so.
    game.step(2);
    require(game.message() == titled(SaveWarning::kCannotSaveText),
            "a save that failed was not told: \"" + game.message() + "\"");
    game.dismissMessage();
    if (fullAtTheEnd) return;
    disk.empty();
    game.step(2);
    require(game.dismissMessage() == titled(SaveWarning::kSavedAgainText), "a save that worked was not told");
    tally.add("fullDisksFreed");
}

void Faults::relaunch(GameDriver& game, LivePlatform& live, Dice& dice, const errands::Cut& cut,
                      Tally& tally) {
    if (cut.happens() && dice.chance(0.5f)) http().finishTransfers(std::chrono::seconds(5));
    std::optional<Damage> damaged;
    // The owner may read a file that it may not read where the owner is root.
    const int kinds = static_cast<int>(std::size(kDamageNames)) - (geteuid() == 0 ? 1 : 0);
    if (cut.happens() && dice.chance(kDamageShare)) damaged = static_cast<Damage>(dice.below(kinds));
    if (cut.happens()) {
        tally.add(cut.insideFrame ? "killsInsideFrames" : "killsBetweenFrames");
        game.dieBeforeSaving();
        // Freed only once the game is dead, so that it cannot save after all, and before the
        // damage, which may write to the file.
        disk.empty();
        if (damaged) damage(*damaged, tally);
        live.relaunchAfterKill();
    } else {
        // The game saves as it closes, and finds room only if there is some.
        live.relaunch();
        disk.empty();
    }
    afterRestart = errands::stored();
    const std::vector<std::string> messages = awaitMenu(game);
    if (!damaged) return;
    const bool copied = damaged == Damage::Truncated || damaged == Damage::Garbage;
    require(
        anyHolds(messages, copied ? "Your stored settings were damaged. Their last good copy has been used."
                                  : "Your stored settings cannot be read"),
        std::string("the player was not told of a file ") + kDamageNames[static_cast<int>(*damaged)]);
    if (copied) return;
    // Until the file is put right, nothing is saved; then its copy stands in.
    repair();
    live.relaunchAfterKill();
    // Replaces the first reading, which came from a launch that could not read its file.
    afterRestart = errands::stored();
    require(anyHolds(awaitMenu(game), kCopyUsed),
            "the player was not told that the copy took the place of a file that had gone");
}

void Faults::damage(Damage kind, Tally& tally) const {
    tally.add(std::string("damaged.") + kDamageNames[static_cast<int>(kind)]);
    // Read first, because opening the stream for garbage empties the file. Of 300 bytes,
    // truncating keeps the first 150, while garbage drops the first 100 and puts its own bytes
    // before the other 200.
    const std::string text = readFile(file).value_or("");
    switch (kind) {
        case Damage::Truncated: fs::resize_file(file, text.size() / 2); break;
        case Damage::Garbage: std::ofstream(file) << "\x89garbage{" << text.substr(text.size() / 3); break;
        case Damage::Folder:
            fs::remove(file);
            fs::create_directory(file);
            break;
        case Damage::Unreadable: chmod(file.c_str(), 0); break;
    }
}

void Faults::repair() const {
    std::error_code ignored;
    // Once the folder is gone there is no file, and the chmod below fails without harm; an
    // unreadable file gets its owner's rights back from it.
    if (fs::is_directory(file, ignored)) fs::remove(file, ignored);
    chmod(file.c_str(), S_IRUSR | S_IWUSR);
}

void Faults::check(GameDriver& game, const errands::Outcome& outcome) const {
    require(lie.empty(), lie);
    std::vector<const Record*> allowed{&outcome.shown, &outcome.held};
    // Only a disk still full at the restart excuses losing what came after the fill: with 500
    // coins then and 550 after a win, either may come back. Otherwise atFill may stem from an
    // earlier step.
    if (fullAtTheEnd) allowed.push_back(&atFill);
    const std::string wrong = outside(afterRestart, allowed);
    require(wrong.empty(), "after a restart the store has" + wrong);
    checkAgree(game);
    require(SHUtils::isCurrentUserLogedin(), "a restart logged the player out");
}

void Faults::checkPack(const errands::Outcome& outcome) {
    if (!outcome.packKey) return;
    // Reads the store now rather than afterRestart, so that a caller can wait for the backend
    // first.
    const int now = counters::get(*outcome.packKey);
    const int held = outcome.held.at(*outcome.packKey);
    require(now == held, format("a granted pack was lost or counted twice: %s %i where %i was shown",
                                outcome.packKey->c_str(), now, held));
}

void Faults::checkAgree(GameDriver& game) const {
    for (const auto& [plate, key] :
         {std::pair{"count_coins.png", keys::kCoins}, {"count_cash.png", keys::kCash}}) {
        const auto* counter = dynamic_cast<const Counter*>(game.findPicture(plate));
        require(counter && counter->label()->text() == std::to_string(counters::get(key)),
                format("the menu shows other %s", key));
    }
    const std::optional<Record> saved = inFile(file);
    require(saved && *saved == errands::stored(), "the file holds other counters than the store");
}

// The keys that begin with "damaged." are built by damage from kDamageNames, so a name changed
// there must change here too.
std::string Faults::figures(const Tally& tally) {
    return format(
        "%.0f kills between frames and %.0f inside one; %.0f full disks (%.0f freed before the "
        "restart); files %.0f truncated, %.0f garbled, %.0f made a folder, %.0f unreadable",
        tally["killsBetweenFrames"], tally["killsInsideFrames"], tally["fullDisks"], tally["fullDisksFreed"],
        tally["damaged.truncated"], tally["damaged.garbage"], tally["damaged.folder"],
        tally["damaged.unreadable"]);
}

std::vector<std::string> Faults::awaitMenu(GameDriver& game) {
    require(game.runUntil([&] { return game.find<MainMenuScene>() != nullptr; }, 30), "no main menu");
    game.run(1);
    std::vector<std::string> messages;
    // Dismissing one message may bring up the next, so the loop goes on until none stands.
    while (!game.message().empty()) {
        messages.push_back(game.dismissMessage());
    }
    return messages;
}

}  // namespace soak
