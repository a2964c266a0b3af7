/*
 * Takes the running game through one step of a soak, be it a match, a spin or a purchase, and
 * notes the counters that it ends with. An errand runs the game to its end or for as long as the
 * cut allows, and calls beforeOutcome ahead of the change to the record; a match left through its
 * menu skips that call. `shown` stays empty unless the kill has already come, so finish must
 * follow to take the records and to carry out a kill inside a frame that is still due.
 */
#include "tools/src/soak/Errands.h"

#include <algorithm>

#include "App/Counters.h"
#include "App/InAppController.h"
#include "App/Keys.h"
#include "Match/WinningScene.h"
#include "Store/SpinWheel.h"
#include "engine/core/Strings.h"
#include "tests/driver/MatchSetup.h"
#include "tests/driver/ScriptedPlayer.h"

using namespace engine;

namespace soak::errands {
namespace {

constexpr int kWhite = 2;
constexpr int kBlack = 11;
/// In a straight line from the middle of the lower baseline to the upper left pocket.
constexpr Vec2 kSitter{155, 871};
constexpr float kSitterPull = 0.45f;
/// Straight ahead of the striker's middle place, near enough to go down at full power.
constexpr Vec2 kOpening{440, 386};

}  // namespace

// Returns a copy, so two calls around a frame show what that frame changed. finish and
// Faults::settle read an empty record as one not taken yet.
Record stored() {
    Record record;
    for (const char* key : counters::kKeys) {
        record[key] = counters::get(key);
    }
    return record;
}

Outcome playMatch(GameDriver& game, Dice& dice, std::uint32_t seed, const Cut& cut,
                  const BeforeOutcome& beforeOutcome, Tally& tally) {
    tally.add("matches");
    ScriptedPlayer player(game, seed);
    matchsetup::openBotMatchBrokenBy(game, Seat::Lower, {.entryFee = 50});
    game.run(0.2f);
    if (dice.chance(0.3f)) {
        if (cut.happens()) {
            beforeOutcome();
            game.run(cut.after);
            return {};
        }
        require(game.tapPicture("menu_button.png"), "no match menu");
        game.run(0.5f);
        require(game.tapText("Leave") && game.tapPicture("btn_leave.png"), "no way to leave");
        game.step(2);
        return {};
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
        beforeOutcome();
        // Without a cut `after` is -1, so the game runs for 1 second; a cut at 2.5 gives 2.5.
        game.run(std::max(cut.after, 1.0f));
        return {};
    }
    matchsetup::arrange(*ScriptedPlayer::board(), {{kWhite, kSitter}, {kBlack, {900, 600}}});
    game.run(0.5f);
    require(player.placeStriker(540) && player.aimAt(kSitter) && player.pull(kSitterPull), "no stroke");
    beforeOutcome();
    if (cut.happens()) {
        game.run(cut.after);
        return {};
    }
    require(game.runUntil([&] { return game.find<WinningScene>() != nullptr; }, 30), "no results screen");
    tally.add("wins");
    game.run(3);
    return {};
}

Outcome spin(GameDriver& game, const Cut& cut, const BeforeOutcome& beforeOutcome, Tally& tally) {
    tally.add("spins");
    game.open(SpinWheel::createScene());
    beforeOutcome();
    require(game.tapText("SPIN"), "no spin button");
    // A cut at 2 ends the spin after 12 seconds, one at 3 after 18, past the 16 of a whole turn,
    // so kills can fall during the turn and after it.
    game.run(cut.happens() ? cut.after * 6 : kSpinSeconds);
    return {};
}

Outcome buy(GameDriver& game, LivePlatform& live, Dice& dice, const Cut& cut,
            const BeforeOutcome& beforeOutcome, Tally& tally) {
    tally.add("purchases");
    const bool cash = dice.chance(0.5f);
    Outcome outcome{.packKey = cash ? keys::kCash : keys::kSpins};
    beforeOutcome();
    InAppController::sharedInstence()->buyItem(cash ? "cash_10" : "lw_5");
    game.step();
    require(live.java.isOpen(JavaSide::Dialog::Billing), "no billing dialog");
    if (cut.insideFrame) {
        // Taken before the pack is accepted, so `shown` lacks it, while `held` is read after the
        // grant. The filled record also keeps finish from killing the game a second time.
        outcome.shown = stored();
        game.dieBeforeSaving();
    }
    require(live.java.accept(JavaSide::Dialog::Billing), "the pack was not granted");
    if (!cut.insideFrame) game.run(cut.happens() ? cut.after : 1);
    return outcome;
}

void finish(GameDriver& game, const Cut& cut, Outcome& outcome) {
    if (outcome.shown.empty()) {
        outcome.shown = stored();
        if (cut.insideFrame) {
            game.dieBeforeSaving();
            game.step();
        }
    }
    // Without a kill inside a frame nothing runs between the two readings, so `held` equals
    // `shown`.
    outcome.held = stored();
}

}  // namespace soak::errands
