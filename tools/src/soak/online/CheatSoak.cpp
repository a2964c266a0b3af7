// An honest game plays a liar over the real relay, judged by the real referee and paid by the real backend.
// The liar plays legal strokes most of the time, and lies at moments that the case's seed chooses: whatever
// it says, the honest game must end with the result that the referee's replay gives and the coins that the
// verdict pays, and the liar with nothing that it did not win.

#include <algorithm>

#include "App/Keys.h"
#include "engine/core/Strings.h"
#include "tests/rig/LoopbackReferee.h"
#include "tests/rig/LoopbackRelay.h"
#include "tools/src/soak/online/Device.h"
#include "tools/src/soak/online/EndGames.h"
#include "tools/src/soak/online/Liar.h"
#include "tools/src/soak/online/Referee.h"

using engine::format;

namespace soak::online {
namespace {

constexpr engine::Size kScreen{1920, 1080};
/// Long enough for a match that both sides play out, with every turn timed out.
constexpr float kLongestCase = 3600;
/// The honest game reaches the search only once it has signed in; by then the liar's room must be listed.
constexpr int kStepsBeforeTheSearch = 200;

// A case seed whose first match starts from the break: the liar plays from the layout that the referee
// reports, and knows the break's without being told.
std::uint32_t breakSeed(std::uint32_t seed) {
    while (endgames::chosen(seed, 0)) {
        ++seed;
    }
    return seed;
}

// The honest game is player 2: the liar created the room.
Part::End endOf(const verdict::Verdict& verdict) {
    if (verdict.outcome == verdict::kCalledOff) return Part::End::CalledOff;
    return verdict.outcome == Liar::kOtherSeat ? Part::End::Won : Part::End::Lost;
}

bool agrees(Part::End shown, Part::End given) {
    if (given == Part::End::Won) return shown == Part::End::Won || shown == Part::End::WonByForfeit;
    return shown == given;
}

// Counts what the referee refused, by whose event and why: "refused event 9 of player 1, turn 3, ...: why".
// The honest game is player 2.
void tallyRefusals(const LoopbackReferee& judge, Tally& tally) {
    for (const std::string& logged : judge.logged) {
        const std::size_t of = logged.find("refused event ");
        if (of == std::string::npos) continue;
        const std::size_t player = logged.find("of player ", of);
        const std::size_t why = logged.rfind(": ");
        if (player == std::string::npos || why == std::string::npos) continue;
        std::string reason = logged.substr(why + 2, logged.find(" (", why) - why - 2);
        const bool honest = logged[player + 10] == '2';
        // As in two honest games, the receiver's report of a time-out, which comes as the mover's does; and
        // the report of a replay of a stroke of the liar's that the referee refused.
        require(!honest || reason == "a time-out before the mover's time ran out" ||
                    reason == "a report of a stroke that nobody played",
                "the referee refused the honest game's " + logged.substr(of + 8));
        std::ranges::replace(reason, ' ', '_');
        tally.add("refereeRefusals");
        tally.add(format("refused%c.%s", logged[player + 10], reason.c_str()));
    }
}

class CheatSoak : public Player {
public:
    void play(std::uint32_t seed, Tally& tally) override {
        long frame = 0;
        const relay::Clock clock = [&frame] { return relay::Milliseconds(frame * 1000 / kFramesPerSecond); };
        LoopbackReferee judge(clock);
        LoopbackRelay relay(clock, {.referees = {judge.address()}});
        Cable& line = relay.addCable();
        Dice dice(seed, 2);
        const Terms terms = dice.oneOf(kRooms);
        tally.add("cases");

        Liar liar(seed, relay.addCable(), line, clock, terms, backend, tally);
        const auto run = [&] {
            frame += kFramesPerStep;
            const float now = static_cast<float>(frame) / kFramesPerSecond;
            liar.step(now);
            relay.step();
            judge.step();
            return now;
        };
        for (int step = 0; step < kStepsBeforeTheSearch && !liar.isListed(); ++step) {
            run();
        }
        require(liar.isListed(), "the liar's room was never listed");

        Device device({2 * seed, kScreen, terms.roomId, line.address(), breakSeed(seed), 0}, backend);
        Status status;
        for (float now = 0;; now = run()) {
            status = device.awaitStatus();
            if (status.moment == Moment::Gone) break;
            require(now < kLongestCase,
                    format("the match has not ended in %.0f s; lies: %s", now, liar.told().c_str()));
            device.give(Order::CarryOn);
        }
        // The verdict may come after the board has closed, as a match that the game left open learns it.
        for (int step = 0; step < kFramesPerSecond && liar.hasStarted(); ++step) {
            run();
        }
        device.finish();

        tallyRefusals(judge, tally);
        const Part& part = status.parts[0];
        require(part.started == liar.hasStarted(),
                format("the honest game %s the match, and the liar %s",
                       part.started ? "started" : "never started", liar.hasStarted() ? "did" : "did not"));
        try {
            Referee::audit(status, terms, backend.user(status.objectId.text()));
        } catch (const std::exception& fault) {
            throw std::runtime_error(
                format("the honest game's record: %s; lies: %s", fault.what(), liar.told().c_str()));
        }
        if (!part.started) {
            require(backend.user(liar.account().objectId)[keys::kCoins].number() == kStartingCoins,
                    "the liar's coins changed without a match; lies: " + liar.told());
            return tally.add("neverStarted");
        }

        const std::optional<verdict::Verdict> verdict = liar.settle(judge.key().publicKey());
        require(verdict.has_value(), "no verdict ended the match; lies: " + liar.told());
        tally.add(format("outcome.%i", verdict->outcome));
        tally.add(format("reason.%i", static_cast<int>(verdict->reason)));
        // The honest game's line is never cut for long, so a claim against it stands only if its board has
        // stalled.
        require(verdict->reason != verdict::Reason::Claim,
                "the liar won by a claim against an honest game that was there; lies: " + liar.told());
        require(agrees(part.end, endOf(*verdict)),
                format("the honest game shows end %i, and the verdict (%s) gives %i; lies: %s",
                       static_cast<int>(part.end), verdict::text(*verdict).c_str(),
                       static_cast<int>(endOf(*verdict)), liar.told().c_str()));

        const JsonView account = backend.user(liar.account().objectId);
        const int prize = verdict->outcome == Liar::kSeat           ? 2 * terms.fee
                          : verdict->outcome == verdict::kCalledOff ? terms.fee
                                                                    : 0;
        const int due = kStartingCoins - terms.fee + prize;
        require(account[keys::kCoins].number() == due,
                format("the liar has %i coins on the backend, and the verdict (%s) gives it %i; lies: %s",
                       account[keys::kCoins].number(), verdict::text(*verdict).c_str(), due,
                       liar.told().c_str()));
        require(account[keys::kWins].number() == (verdict->outcome == Liar::kSeat ? 1 : 0),
                "the liar's wins are not what the verdict gives; lies: " + liar.told());
    }

private:
    const TestBackend& backend = TestBackend::shared();
};

std::string breakdown(const Tally& tally, std::string_view prefix) {
    std::string text;
    for (const auto& [name, sum] : tally.sums) {
        if (name.starts_with(prefix)) {
            text += format("%s%s %.0f", text.empty() ? "" : ", ", name.c_str() + prefix.size(), sum);
        }
    }
    return text.empty() ? "none" : text;
}

std::string figures(const Tally& tally) {
    return format(
        "%.0f cases, %.0f never started; lies: %s; the referee refused %.0f (of the liar: %s; of the honest "
        "game: %s), the relay %.0f seat keys and %.0f replayed rejoins, the backend %.0f forged results; "
        "%.0f "
        "honest strokes of the liar; verdicts: %s; reasons: %s",
        tally["cases"], tally["neverStarted"], breakdown(tally, "lie.").c_str(), tally["refereeRefusals"],
        breakdown(tally, "refused1.").c_str(), breakdown(tally, "refused2.").c_str(),
        tally["refused.seatKey"], tally["refused.seatProof"], tally["refused.forgedResult"],
        tally["liarStrokes"], breakdown(tally, "outcome.").c_str(), breakdown(tally, "reason.").c_str());
}

const Registration cheat(
    {.name = "online-cheat",
     .summary = "an honest game against a client that lies on the wire and to the backend",
     .defaultCount = 200,
     .patience = 600,
     .makePlayer = [] { return std::make_unique<CheatSoak>(); },
     .figures = figures});

}  // namespace
}  // namespace soak::online
