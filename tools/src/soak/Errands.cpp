#include "tools/src/soak/Errands.h"

#include <algorithm>

#include "App/InAppController.h"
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

void playMatch(GameDriver& game, Dice& dice, std::uint32_t seed, float cutAfter, Tally& tally) {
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

void spin(GameDriver& game, float seconds, Tally& tally) {
    tally.add("spins");
    game.open(SpinWheel::createScene());
    require(game.tapText("SPIN"), "no spin button");
    game.run(seconds);
}

void buy(GameDriver& game, Dice& dice, const TestBackend& backend, float cutAfter, Tally& tally) {
    tally.add("purchases");
    const char* product = dice.chance(0.5f) ? "cash_10" : "lw_5";
    const TestBackend::Reply sale =
        backend.askSandbox("/billing/purchase", format(R"({"product": "%s"})", product));
    require(sale.code == 200, "no receipt from the billing sandbox");
    InAppController::sharedInstence()->onInAppResponse(true, sale.json()["receipt"].text(), product);
    game.run(cutAfter >= 0 ? cutAfter : 1);
}

}  // namespace soak::errands
