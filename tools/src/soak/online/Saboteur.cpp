/*
 * Makes trouble for a pair of devices playing over simulated lines, by losing traffic, stopping
 * games and ordering players to leave. The constructor gives each line its lasting quality; after
 * that act() drives everything once per step: it plans a blow for a new match, lets a player's
 * change of moment trigger that blow or a brief cut, and then sets the loss on both cables. Cuts
 * are stored as times on the shared clock, which only act() moves, so orderFor() answers for the
 * step that act() saw last. The list of past cuts on each line outlives the cuts themselves, and
 * tells a judge whether a lost connection had an excuse.
 */
#include "tools/src/soak/online/Saboteur.h"

#include <algorithm>
#include <utility>

#include "engine/core/Strings.h"

namespace soak::online {
namespace {

using Kind = Blow::Kind;

constexpr float kBlowChance = 0.45f;
// What Focus::Everything draws from. The other kinds come only under the focus that names them.
constexpr std::array kBlows{Kind::Quit, Kind::QuitInACut, Kind::CloseCall, Kind::LongCut, Kind::BothCut};
constexpr std::array kBlowMoments{Moment::Toss,         Moment::Aiming,          Moment::Rolling,
                                  Moment::BetweenTurns, Moment::LastDiscRolling, Moment::Decided};
// The bound is exclusive, so a blow waits for a turn from 0 to 19 at the earliest. A match that
// ends sooner goes without its blow.
constexpr int kLatestBlowTurn = 20;
constexpr double kPoorLoss = 0.15;
constexpr double kWorstLoss = 0.2;

/// The time that both ends of a mended line need to learn whether it broke.
constexpr float kSettleSeconds = 6;
/// One player may be away for 45 s before the other claims the match, and a room that both have left and that
/// keeps nothing lives for only 10.
constexpr float kLongestSoleCut = 28;
constexpr float kLongestSharedCut = 7;

// A moment that comes once in a match needs a greater chance than one that comes in every turn.
float briefCutChance(Moment moment) {
    // The chance is taken anew on each arrival, so small ones add up: 30 arrivals at 0.03 bring at
    // least one cut in about 60% of cases.
    switch (moment) {
        case Moment::Toss:
        case Moment::Decided: return 0.25f;
        case Moment::LastDiscRolling: return 0.1f;
        case Moment::Aiming:
        case Moment::Rolling:
        case Moment::BetweenTurns:
        case Moment::Results: return 0.03f;
        case Moment::Searching:
        case Moment::Settling:
        case Moment::Gone: break;
    }
    return 0;
}

}  // namespace

// A phone line as it comes: each device's is as poor as a mobile one can be while it still carries traffic.
Saboteur::Saboteur(std::uint32_t seed, std::array<Cable*, 2> cables, Tally& tally, Focus focus)
    : dice(seed, 1), tally(tally), focus(focus), lines{{{cables[0]}, {cables[1]}}} {
    const bool poor = focus == Focus::PoorLine || focus == Focus::Searches;
    for (int device = 0; device < 2; ++device) {
        Line& line = lines[device];
        line.loss = focus == Focus::Searches ? kWorstLoss
                    : poor                   ? kPoorLoss
                                             : dice.oneOf(std::array{0.0, 0.0, 0.02, 0.05, 0.1, 0.15, 0.2});
        line.cable->setDelay(relay::Milliseconds(poor ? 150 : dice.oneOf(std::array{0, 0, 50, 150, 150})));
        line.cable->setJitter(relay::Milliseconds(poor ? 100 : dice.oneOf(std::array{0, 50, 100})));
        line.cable->setDuplicates(poor || dice.chance(0.3f) ? 0.02 : 0);
        // Gives each cable a seed of its own: run 7 uses 14 and 15, run 8 uses 16 and 17.
        line.cable->reseed(seed * 2 + device);
        tally.add("lossyLines", line.loss >= 0.1);
    }
    // Some time between the start of the search and the toss.
    if (focus == Focus::Everything && dice.chance(0.05f)) cutBriefly(dice.between(0, 7));
}

void Saboteur::act(const std::array<Status, 2>& statuses, float now) {
    // Must come first: the cuts dealt below are timed from this clock.
    clock = now;
    if (std::max(statuses[0].match, statuses[1].match) > match) planMatch();

    for (int device = 0; device < 2; ++device) {
        const Status& status = statuses[device];
        // The moment is stored even when nothing may happen now, so one that arrives during a cut
        // is passed over and not struck late.
        const bool isNews = std::exchange(lastMoments[device], status.moment) != status.moment;
        // Worked out afresh for each device: a cut that the first one's news has just caused keeps
        // the second one's news from adding another.
        const bool calm = statuses[0].inRoom && statuses[1].inRoom &&
                          (!hasCut() || clock > std::max(lines[0].until, lines[1].until) + kSettleSeconds);
        // One game may still be in the previous match while the other has opened the next; its
        // news must not set off the new plan.
        if (isNews && calm && status.match == match && match >= 0) onMoment(status);
    }
    // Comes after the moments, so that a cut starting at this very clock already takes effect in
    // this step.
    for (const Line& line : lines) {
        operate(line);
    }
}

void Saboteur::planMatch() {
    ++match;
    // Otherwise the order to quit would carry over into the new match.
    quitter.reset();
    switch (focus) {
        case Focus::Everything:
            // Each of the five kinds thus strikes about 9% of matches (0.45 / 5).
            plan = {dice.chance(kBlowChance) ? dice.oneOf(kBlows) : Kind::None, dice.oneOf(kBlowMoments)};
            break;
        case Focus::Claims: plan = {Kind::ClaimFound, dice.oneOf(kBlowMoments)}; break;
        case Focus::Suspensions: plan = {Kind::Suspended, dice.oneOf(kBlowMoments)}; break;
        case Focus::LongBreaks:
            plan = {dice.chance(0.5f) ? Kind::BothAway : Kind::Relaunched, dice.oneOf(kBlowMoments)};
            break;
        case Focus::PoorLine: plan = {}; return;
        case Focus::Searches: plan = {Kind::Quit, Moment::Toss}; break;
        case Focus::Outages: plan = {Kind::Outage, dice.oneOf(kBlowMoments)}; break;
    }
    // A toss may come while the turn is still -1, and must pass the comparison with the earliest
    // turn.
    plan.earliestTurn = plan.moment == Moment::Toss ? -1 : dice.below(kLatestBlowTurn);
}

// A match takes one blow at most, and nothing more after it. Brief cuts leave the blow at None, so
// several may come in a match and the planned blow can still follow.
void Saboteur::onMoment(const Status& status) {
    if (blows[match].kind != Kind::None) return;
    // At once, the cut takes the very event that announces this moment.
    const float start = clock + (dice.chance(0.5f) ? 0 : dice.between(0, 1));
    if (plan.kind != Kind::None && status.moment == plan.moment && status.turn >= plan.earliestTurn) {
        deal({plan.kind, dice.below(2)}, start);
        // A plain quit touches no line, so the match does not count as struck; a quit in a cut
        // does.
        if (plan.kind == Kind::Quit) return;
    } else if (focus == Focus::Everything && dice.chance(briefCutChance(status.moment))) {
        cutBriefly(start);
    } else {
        return;
    }
    struck[match] = true;
    tally.add(std::string("cut.") + kMomentNames[static_cast<int>(status.moment)]);
}

void Saboteur::deal(Blow blow, float start) {
    blows[match] = blow;
    switch (blow.kind) {
        // The cut line is drawn apart from the victim, so the player who quits may be on either
        // end of the cut.
        case Kind::QuitInACut: cut(dice.below(2), start, dice.between(1, kLongestSoleCut)); [[fallthrough]];
        case Kind::Quit: quitter = blow.victim; break;
        // Falls on both sides of the 45 s after which the other player claims the match: 40 s away
        // is in time, 50 s is not.
        case Kind::CloseCall: cut(blow.victim, start, dice.between(38, 52)); break;
        case Kind::LongCut: cut(blow.victim, start, 300); break;
        // The second cut may overlap the first or follow it: 0 to 20 s on one line, then 30 to 60
        // s on the other.
        case Kind::BothCut:
            cut(blow.victim, start, dice.between(8, 70));
            cut(1 - blow.victim, start + (dice.chance(0.5f) ? 0 : dice.between(0, 50)), dice.between(8, 70));
            break;
        // Even the shortest outlasts the 45 s, so the claim can be there before the victim is
        // back.
        case Kind::ClaimFound: cut(blow.victim, start, dice.between(55, 85)); break;
        case Kind::Suspended:
            suspend(
                blow.victim, start,
                dice.oneOf(std::array{dice.between(20, 40), dice.between(55, 90), dice.between(180, 240)}));
            break;
        // Both are away together for at least 85 s: the first cut lasts 105 s or more, and the
        // second starts at most 20 s into it.
        case Kind::BothAway:
            cut(blow.victim, start, dice.between(105, 200));
            cut(1 - blow.victim, start + dice.between(0, 20), dice.between(105, 200));
            break;
        // The relaunch falls due at most 8 s into a cut of at least 10 s, so the game starts again
        // while its line is still cut.
        case Kind::Relaunched:
            cut(blow.victim, start, dice.between(10, 150));
            relaunch = {blow.victim, start + dice.between(1, 8)};
            break;
        case Kind::Outage: {
            const float seconds = dice.oneOf(std::array{dice.between(1, 20), dice.between(20, 130)});
            const auto of = dice.oneOf(std::array{Outage::Of::Relay, Outage::Of::Relay, Outage::Of::Relay,
                                                  Outage::Of::Store, Outage::Of::Backend, Outage::Of::Backend,
                                                  Outage::Of::Database, Outage::Of::Database});
            outage = Outage{of, dice.below(3), start, start + seconds};
            if (outage->cutsTheLines()) {
                // Only the record changes, not the times that operate() reads: the cables keep
                // their usual loss, but wasSound() excuses drops during the outage and while the
                // lines settle.
                for (Line& line : lines) {
                    line.cuts.emplace_back(start, start + seconds + kSettleSeconds);
                }
            }
            trace(engine::format("the %s %i is to be down from %.2f s to %.2f s",
                                 kOutageNames[static_cast<int>(of)], outage->process, start,
                                 start + seconds));
            break;
        }
        case Kind::None: break;
    }
}

// A relaunch is ordered once and goes before a quit. The order to quit is repeated on each call
// until the next match is planned.
Order Saboteur::orderFor(int device) {
    if (relaunch && relaunch->first == device && clock >= relaunch->second) {
        relaunch.reset();
        trace(engine::format("game %i is killed and launched again at %.2f s", device, clock));
        tally.add("relaunches");
        return Order::Relaunch;
    }
    return quitter == device ? Order::Quit : Order::CarryOn;
}

void Saboteur::cutBriefly(float start) {
    if (dice.chance(0.3f)) {
        cut(0, start, dice.between(0.2f, kLongestSharedCut));
        cut(1, start, dice.between(0.2f, kLongestSharedCut));
    } else {
        cut(dice.below(2), start, dice.between(0.2f, dice.chance(0.3f) ? 5 : kLongestSoleCut));
    }
}

// A line holds one current cut, so a new one replaces whatever was still pending or running there;
// only the list keeps them all. Half the cuts stop both directions, and a quarter each way stop
// just one.
void Saboteur::cut(int device, float start, float seconds) {
    const Direction direction =
        dice.oneOf(std::array{Direction::Both, Direction::Both, Direction::ToRelay, Direction::ToDevice});
    Line& line = lines[device];
    line.from = start;
    line.until = start + seconds;
    line.direction = direction;
    line.cuts.emplace_back(line.from, line.until);
    trace(engine::format("line %i is cut from %.2f s to %.2f s, direction %i", device, start, start + seconds,
                         static_cast<int>(direction)));
    tally.add("cuts");
    tally.add("oneWayCuts", direction != Direction::Both);
}

void Saboteur::suspend(int device, float start, float seconds) {
    Line& line = lines[device];
    line.suspendedFrom = start;
    line.suspendedUntil = start + seconds;
    // Its line is as good as cut.
    line.cuts.emplace_back(start, start + seconds);
    trace(engine::format("game %i stands still from %.2f s to %.2f s", device, start, start + seconds));
    tally.add("suspensions");
}

float Saboteur::wake(int device) {
    Line& line = lines[device];
    if (line.suspendedUntil == 0 || isSuspended(device)) return 0;
    const float seconds = line.suspendedUntil - line.suspendedFrom;
    // Hands out the length once: later calls return 0 until another suspension is set, since a
    // zero end stands for none.
    line.suspendedFrom = line.suspendedUntil = 0;
    return seconds;
}

// Sets the loss outright on every step, so a line gets its own loss back by itself when the cut
// ends. With a usual loss of 0.05, a cut towards the relay sets 1 and 0.05.
void Saboteur::operate(const Line& line) const {
    const bool down = clock >= line.from && clock < line.until;
    line.cable->setLoss(down && line.direction != Direction::ToDevice ? 1 : line.loss,
                        down && line.direction != Direction::ToRelay ? 1 : line.loss);
}

// A cut that only touches the span does not count: after a cut from 10 to 12 s, the line was sound
// from 12 to 24 s, but not from 11 to 24 s.
bool Saboteur::wasSound(int device, float from, float to) const {
    return std::ranges::none_of(lines[device].cuts,
                                [&](const auto& cut) { return cut.first < to && cut.second > from; });
}

}  // namespace soak::online
