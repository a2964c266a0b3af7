#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "tests/driver/GameDriver.h"
#include "tests/driver/LivePlatform.h"
#include "tools/src/soak/Dice.h"
#include "tools/src/soak/Errands.h"
#include "tools/src/soak/SmallDisk.h"
#include "tools/src/soak/Soak.h"

namespace soak {

/// What befalls the device of a soak besides an outage: kills between frames and inside one, a disk that
/// fills up before a step's outcome and may or may not be freed before the restart, and a settings file
/// damaged while the game is dead. It checks that the player is told the truth of each: "saved" only of what
/// is in the file, a save that fails and one that works again, a damaged file at the next launch; and that
/// after the restart the file, the store and the menu's counters agree, with a granted pack there once.
///
/// Make it before the process has a second thread: its disk needs that.
class Faults {
public:
    enum class Damage { Truncated, Garbage, Folder, Unreadable };

    /// An empty folder on the small disk, for a device's settings.
    std::string freshFolder(const std::string& name) const { return disk.freshFolder(name); }

    /// Watches `game` from now on, and after each of its restarts.
    void watch(GameDriver& game);

    /// Decides the faults of a step.
    errands::Cut roll(Dice& dice, float killShare);
    /// Fills the disk where the step wants it full, just before its outcome.
    errands::BeforeOutcome beforeOutcome() {
        return [this] { fillIfDue(); };
    }

    /// After the errand: checks what the player is told of a full disk, and dies inside the frame where due.
    void settle(GameDriver& game, Dice& dice, const errands::Cut& cut, errands::Outcome& outcome,
                Tally& tally);
    /// Kills the game, perhaps damaging its file while it is dead, or closes it; and launches it to the menu,
    /// checking that a damaged file was told and putting right one that the game cannot.
    void relaunch(GameDriver& game, LivePlatform& live, Dice& dice, const errands::Cut& cut, Tally& tally);
    /// Once at the menu: the store held what the step was allowed to leave, the menu's counters and the file
    /// hold what the store does, and nothing said "saved" that was not.
    void check(GameDriver& game, const errands::Outcome& outcome) const;
    /// The pack that the step was granted is there once. Until the backend has answered, a request that it
    /// made and whose answer was lost may show twice: check it once the backend has answered, where it can.
    static void checkPack(const errands::Outcome& outcome);
    /// The file, the store and the menu's counters agree.
    void checkAgree(GameDriver& game) const;

    /// The faults of a run, for its closing line.
    static std::string figures(const Tally& tally);

    /// Dismisses every message that the way to the menu showed, and answers them.
    static std::vector<std::string> awaitMenu(GameDriver& game);

private:
    void fillIfDue();
    void checkToldOfFullDisk(GameDriver& game, Tally& tally);
    void damage(Damage kind, Tally& tally) const;
    void repair() const;

    SmallDisk disk;
    engine::Lifetime watching;
    std::string file;
    engine::Label* lastNotice = nullptr;
    std::string lie;
    bool fillAtOutcome = false;
    bool fullAtTheEnd = false;
    /// What the store held when the disk filled up.
    errands::Record atFill;
    /// What the store held just after the last restart, before any answer of the backend.
    errands::Record afterRestart;
};

}  // namespace soak
