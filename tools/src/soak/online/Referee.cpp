#include "tools/src/soak/online/Referee.h"

#include <utility>

#include "App/Keys.h"
#include "carrom/rules/Fouls.h"
#include "engine/core/Strings.h"

using engine::format;

namespace soak::online {
namespace {

using End = Part::End;
using Kind = Blow::Kind;

/// The longest honest wait is our own absence followed by the opponent's. A board that runs into its
/// two-minute guard against a silent opponent has lost an event.
constexpr float kLongestWait = 115;
/// A board whose own line broke meanwhile may also have waited out the opponent's absence, and then tried to
/// come back for 100 s.
constexpr float kLongestWaitOverABreak = 160;
/// Discs that came to rest overlapping ease apart between turns, and each board rounds that in its own way.
constexpr float kSamePlace = 0.1f;
/// A connection may take this long to give up after its line was cut: the silence limit on a slow line,
/// and a step of the soak.
constexpr float kLongestNotice = 12;
/// A match that waits for the relay's word, once the line is back: the room lives two minutes after the last
/// player has gone, and the game asks after it every 20 s.
constexpr float kLongestSettling = 170;

const char* nameOfEnding(const Part& one, const Part& two) {
    if (!one.started && !two.started) return "neverStarted";
    // The toss reached only one board: that player pays, and is paid back or plays on alone.
    if (!one.started || !two.started) return "startedOnOneSide";
    if (one.calledOff() && two.calledOff()) return "calledOff";
    if (one.hasResult() && two.hasResult()) {
        // The loser came back to the winner's claim.
        return one.end == End::WonByForfeit || two.end == End::WonByForfeit ? "claimFound" : "playedOut";
    }
    if (!one.hasResult() && !two.hasResult()) return one.quit || two.quit ? "quitUnseen" : "bothDropped";
    if (one.settledLater || two.settledLater) return "settledLater";
    const Part& stayed = one.hasResult() ? one : two;
    if (stayed.end == End::WonByForfeit) return one.quit || two.quit ? "quit" : "dropped";
    return stayed.won() ? "loserAway" : "winnerAway";
}

void judge(const std::array<Part, 2>& parts, Blow blow, bool anyCut) {
    const auto& [one, two] = parts;
    require(!one.won() || !two.won(), "a match has two winners");
    require(one.end != End::Lost || two.end != End::Lost, "a match has two losers");

    if (one.end == End::NeverOpened || two.end == End::NeverOpened) {
        return require(!one.started && !two.started, "a match started without an opponent");
    }
    if (!one.started || !two.started) {
        return require(anyCut || blow.kind != Kind::None, "a match did not start, for no reason");
    }
    if (!one.won() && !two.won()) {
        require(one.calledOff() && two.calledOff(),
                "a match ended with no winner, and a fee was not paid back to both players");
    }
    require(!(one.won() || two.won()) || !(one.calledOff() || two.calledOff()),
            "a match has a winner on one side and was called off on the other");
    if (blow.kind == Kind::None) {
        require(one.hasResult() && two.hasResult() && one.end != End::WonByForfeit &&
                    two.end != End::WonByForfeit,
                "a match did not survive a short cut");
    } else if (blow.kind == Kind::Quit || blow.kind == Kind::LongCut || blow.kind == Kind::CloseCall) {
        require(parts[1 - blow.victim].hasResult(), "the player who stayed was left without a result");
    } else if (blow.kind == Kind::BothAway || blow.kind == Kind::Relaunched || blow.kind == Kind::Outage) {
        require(one.hasResult() == two.hasResult(), "one player learned a result, and the other none");
    } else if (blow.kind == Kind::ClaimFound) {
        require(one.hasResult() && two.hasResult(),
                "the player who came back did not learn how the match ended");
    }
}

}  // namespace

void Referee::watch(const std::array<Status, 2>& statuses, const Saboteur& saboteur, float now) {
    for (int device = 0; device < 2; ++device) {
        const Status& status = statuses[device];
        Progress& last = progress[device];
        if (saboteur.isSuspended(device)) {
            last.since = now;
            continue;
        }
        watchConnection(device, status, saboteur, now);
        // A turn's verdict comes with the next turn's set-up, which follows from it.
        const std::pair judged{status.verdict.match, status.verdict.turn};
        if (judged.second >= 0 && std::exchange(lastVerdict[device], judged) != judged) {
            compareVerdict(device, status.verdict);
        }
        const bool newTurn = status.match != last.match || status.turn != last.turn;
        if (newTurn && status.turn >= 0) compareSetUp(status);

        const char* moment = kMomentNames[static_cast<int>(status.moment)];
        if (last.moment == Moment::Settling && status.moment != Moment::Settling) {
            const float seconds = now - std::max(last.since, saboteur.lineBackAt(device));
            tally.add("settleSeconds", seconds);
            tally.keepMost("most.settleSeconds", seconds);
        }
        if (newTurn || status.moment != last.moment) {
            last = {status.match, status.turn, status.moment, now};
            trace(format("%.2f s, game %i: match %i, turn %i, %s", now, device, status.match, status.turn,
                         moment));
        }
        const float longest =
            saboteur.wasSound(device, last.since, now) ? kLongestWait : kLongestWaitOverABreak;
        const float waited = status.moment == Moment::Settling
                                 ? now - std::max(last.since, saboteur.lineBackAt(device)) - kLongestSettling
                                 : now - last.since - longest;
        if (status.moment != Moment::Gone && waited > 0) {
            require(false, format("game %i is stuck in turn %i: %s", device, status.turn, moment));
        }
    }
}

// A line that carries traffic, however poorly, must keep its connection.
void Referee::watchConnection(int device, const Status& status, const Saboteur& saboteur, float now) {
    if (status.drops > drops[device]) {
        require(!saboteur.wasSound(device, now - kLongestNotice, now),
                format("game %i lost its connection at %.1f s on a line that carries traffic", device, now));
    }
    tally.add("drops", status.drops - std::exchange(drops[device], status.drops));
    tally.add("rejoins", status.rejoins - std::exchange(rejoins[device], status.rejoins));
    tally.add("frozenSeconds", status.frozenSeconds - std::exchange(frozen[device], status.frozenSeconds));
    tally.keepMost("most.freezeSeconds", status.longestFreeze);
    const bool onBoard = status.match >= 0 && status.parts[status.match].end == Part::End::Playing;
    if (onBoard && status.match != playedMatch[device]) {
        playedMatch[device] = status.match;
        matchStartedAt[device] = now;
    }
    if (onBoard) tally.add("playerSeconds", static_cast<float>(kFramesPerStep) / kFramesPerSecond);
    // A match has just ended here, and had ended for the other player before this line came back from a cut:
    // how long it took to learn how.
    if (!onBoard && status.match == playedMatch[device] && status.match > endedMatch[device]) {
        endedMatch[device] = status.match;
        endedAt[device] = now;
        const float back = saboteur.lineBackAt(device);
        const int other = 1 - device;
        const bool endedThere = endedMatch[other] == status.match && endedAt[other] <= back;
        if (endedThere && back > matchStartedAt[device] && back < now) {
            tally.add("learned");
            tally.add("learnSeconds", now - back);
            tally.keepMost("most.learnSeconds", now - back);
        }
    }
}

void Referee::compareSetUp(const Status& status) {
    const SetUp& own = status.setUp;
    const auto [other, isFirst] = unconfirmed.try_emplace({status.match, status.turn}, own);
    if (isFirst) return require(!unconfirmed.contains({status.match, status.turn - 1}), "a game ran ahead");
    const SetUp& theirs = other->second;
    require(theirs.facts.text() == own.facts.text(), format("the games differ at turn %i:\n", status.turn) +
                                                         theirs.facts.text() + "\n" + own.facts.text());
    for (int i = 0; i < kDiskCount; ++i) {
        const float gap = (theirs.positions[i] - own.positions[i]).length();
        require(gap <= kSamePlace, format("disc %i lies %g apart at turn %i", i + 1, gap, status.turn));
    }
    unconfirmed.erase(other);
    tally.add("turns");
}

// Each game tells its verdict of a turn once, when it moves on from the turn.
void Referee::compareVerdict(int device, const TurnVerdict& verdict) {
    trace(format("game %i judged match %i, turn %i: %s; stroke: %s", device, verdict.match, verdict.turn,
                 verdict.judgement.text().c_str(), verdict.stroke.text().c_str()));
    const std::pair key{verdict.match, verdict.turn};
    const auto [other, isFirst] = unconfirmedVerdicts.try_emplace(key, device, verdict);
    if (isFirst) return;
    const auto& [teller, theirs] = other->second;
    if (teller == device) {
        other->second.second = verdict;
        return;
    }
    require(
        theirs.judgement.text() == verdict.judgement.text(),
        format("the games judged turn %i of match %i apart\n  the stroke, in game %i: %s\n  and in game %i: "
               "%s\n  game %i: %s\n  game %i: %s",
               verdict.turn, verdict.match, teller, theirs.stroke.text().c_str(), device,
               verdict.stroke.text().c_str(), teller, theirs.judgement.text().c_str(), device,
               verdict.judgement.text().c_str()));
    tally.add("verdicts");
    tally.add("foul." + (verdict.foul == static_cast<int>(Foul::None) ? std::string("none")
                                                                      : format("%i", verdict.foul)));
    unconfirmedVerdicts.erase(other);
}

void Referee::judgeMatches(const std::array<Status, 2>& statuses, const Saboteur& saboteur) {
    const int opened = std::max(statuses[0].match, statuses[1].match) + 1;
    require(opened > 0 || saboteur.hasCut(), "the players did not find each other");
    tally.add("failedSearches", opened == 0);
    for (int match = 0; match < opened; ++match) {
        const std::array parts{statuses[0].parts[match], statuses[1].parts[match]};
        const std::string ending = nameOfEnding(parts[0], parts[1]);
        trace(format("match %i: blow %i, %s", match, static_cast<int>(saboteur.blowTo(match).kind),
                     ending.c_str()));
        judge(parts, saboteur.blowTo(match), saboteur.hasCut());
        tally.add("matches");
        tally.add("rematches", match > 0);
        tally.add("struckMatches", saboteur.hasStruck(match));
        tally.add("end." + ending);
        tally.add("settledLater", parts[0].settledLater + parts[1].settledLater);
    }
}

void Referee::audit(const Status& status, const Terms& terms, const JsonView& account) {
    std::map<std::string, int> due{{keys::kCoins, kStartingCoins}, {keys::kWinStreak, kStartingStreak}};
    for (const Part& part : status.parts) {
        const int prize = part.won() ? 2 * terms.fee : 0;
        if (part.calledOff()) continue;
        due[keys::kGames] += part.started;
        due[keys::kWins] += part.won();
        due[keys::kCoins] += prize - (part.started ? terms.fee : 0);
        due[keys::kTotalWinnings] += prize;
        due[keys::kMonthWinnings] += prize;
        due[keys::kXp] += part.won() ? terms.winningPoints : part.hasResult() ? terms.losingPoints : 0;
        if (part.quit || part.end == End::Lost) due[keys::kWinStreak] = 0;
        due[keys::kWinStreak] += part.won();
    }
    for (const auto& [key, value] : due) {
        const int stored = account[key].number();
        require(stored == value,
                format("%s is %i on the backend, and should be %i", key.c_str(), stored, value));
    }
    const int items = account[keys::kPowder].number() + account[keys::kBullseye].number();
    require(items == 2 * kStartingItems - status.itemsUsed, "the backend has not counted the items");
}

}  // namespace soak::online
