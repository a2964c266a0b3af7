#include "referee/RoomReferee.h"

#include "carrom/table/PlayOut.h"
#include "referee/AimCheck.h"
#include "referee/MatchCodes.h"
#include "referee/events/MatchEvents.h"

namespace referee {

using relay::Milliseconds;

namespace {

/// A board's table rounds a hair apart from the referee's over a turn; the boards settle to the referee's
/// positions whatever they reported, so only a report that moves a piece visibly is refused.
constexpr float kReportSlack = 1;

bool isNear(const std::vector<engine::Vec2>& reported, const std::vector<engine::Vec2>& replayed) {
    if (reported.size() != replayed.size()) return false;
    for (std::size_t i = 0; i < reported.size(); ++i) {
        if ((reported[i] - replayed[i]).length() > kReportSlack) return false;
    }
    return true;
}

constexpr int kCreatorNr = 1;
constexpr int kJoinerNr = 2;
/// The property that says which of the tables of fees the room is.
constexpr const char* kTypeProperty = "C1";

int otherSeat(int playerNr) {
    return Turns::otherSide(playerNr);
}

}  // namespace

RoomReferee::RoomReferee(std::string name, const verdict::SigningKey& key, TablePhysics& scratch,
                         Output output)
    : name(std::move(name)),
      key(key),
      scratch(scratch),
      output(std::move(output)),
      geometry(matchtables::tableGeometry()) {}

void RoomReferee::onRoom(const relay::TapRoom& room) {
    if (room.startsHistory) {
        match.reset();
        proposedToss.reset();
        presence.clear();
        locks.clear();
    }
    clockless = room.fromRecord;
    for (const relay::TapRoom::Seat& seat : room.seats) {
        locks.insert_or_assign(seat.playerNr, seat.lock);
    }
    if (const auto found = room.properties.find(kTypeProperty); found != room.properties.end())
        type = found->second;
    if (!clockless) track(room.presence, room.at);
    ended = ended || room.ended;
}

void RoomReferee::track(const std::vector<relay::SeatPresence>& seats, Milliseconds at) {
    if (isUnderWay()) {
        const auto mover = presence.find(match->standing.turns.currentSide);
        if (mover != presence.end() && mover->second.present && at > lastHeard)
            match->moverPresent += at - lastHeard;
    }
    lastHeard = std::max(lastHeard, at);
    presence.clear();
    for (const relay::SeatPresence& seat : seats) {
        presence[seat.playerNr] = seat;
    }
}

bool RoomReferee::isAway(int playerNr, Milliseconds at, Milliseconds atLeast) const {
    const auto seat = presence.find(playerNr);
    // A seat given up for good is as away as can be.
    if (seat == presence.end()) return locks.contains(playerNr);
    return !seat->second.present && at - seat->second.awaySince >= atLeast;
}

void RoomReferee::onEvent(const relay::TapEvent& event) {
    if (event.playerNr == relay::kRefereePlayerNr) return onOwnWord(event);
    if (event.code == 0 || event.code > matchcodes::kLastGameCode)
        return refuse(event, "no board sends this event");

    // Most events are a finger's gestures, which decide nothing. The seats change only with the room's news,
    // so the presence that an event carries is news only to what it decides.
    const bool judged = event.code == matchcodes::kTossValue || event.code == matchcodes::kSwitchTurn ||
                        event.code == matchcodes::kPlayerQuit || event.code == matchcodes::kImpulseValue;
    if (!judged) return;
    if (!clockless && !event.presence.empty()) track(event.presence, event.at);
    // Kept or not: after a break a board sends again, unkept, what it kept while its line was down.
    const std::optional<int> number = event.content.get<int>(matchcodes::kMatchKey);
    if (!number || *number < 0) return refuse(event, "the event names no match");
    if (event.code == matchcodes::kTossValue) return onToss(event, *number);
    if (!match || *number != match->number || !match->started) {
        // A player may leave before the match has begun, when it costs nothing.
        if (event.code == matchcodes::kPlayerQuit) return;
        return refuse(event, "no such match is under way");
    }
    if (match->decided) return;
    switch (event.code) {
        case matchcodes::kImpulseValue: return onStroke(event);
        case matchcodes::kSwitchTurn: return onReport(event);
        default: return onQuit(event);
    }
}

// The room's record, shown to a referee that takes the room over, holds the last of these.
void RoomReferee::onOwnWord(const relay::TapEvent& event) {
    const std::optional<int> number = event.content.get<int>(matchcodes::kMatchKey);
    if (!number) return;
    if (event.code == matchcodes::kVerdict) {
        if (match && match->number == *number) match->decided = true;
        return;
    }
    const std::optional<matchtables::Standing> standing = matchtables::readStanding(event.content, geometry);
    if (event.code != matchcodes::kRefereeReport || !standing) return;
    if (match &&
        (match->number > *number || (match->number == *number && match->standing.turn >= standing->turn)))
        return;
    match = Match{.number = *number, .started = true, .standing = *standing};
    if (type == 0) type = standing->roomType;
}

// The room's creator throws, and the joiner starts by throwing the same back.
void RoomReferee::onToss(const relay::TapEvent& event, int number) {
    const std::optional<int> value = event.content.get<int>(matchcodes::kValueKey);
    if (!value || (*value != 0 && *value != 1)) return refuse(event, "a toss is 0 or 1");
    if (match && number <= match->number) {
        if (number == match->number && match->started) return;  // sent again after a break
        return refuse(event, "a toss for a match that is over");
    }
    if (event.playerNr == kCreatorNr) {
        if (!proposedToss || proposedToss->first != number) proposedToss = {number, *value};
        return;
    }
    if (!proposedToss || proposedToss->first != number || proposedToss->second != *value)
        return refuse(event, "the joiner's toss is not the creator's");
    if (isUnderWay()) return refuse(event, "a new match before the last was decided");

    const int firstSide = *value + 1;
    TablePhysics table(geometry, firstSide == kJoinerNr);
    match = Match{.number = number, .started = true, .standing = {.layout = table.layout()}};
    match->standing.turns.currentSide = firstSide;
    if (const std::optional<Opening> opening =
            output.openings ? output.openings(name, number, firstSide) : std::nullopt) {
        match->standing.layout = opening->layout;
        match->standing.turns.playerOne = opening->one;
        match->standing.turns.playerTwo = opening->two;
    }
    proposedToss.reset();
    output.log("room " + name + ": match " + std::to_string(number) + " begins, player " +
               std::to_string(firstSide) + " first");
}

void RoomReferee::onStroke(const relay::TapEvent& event) {
    matchtables::Standing& standing = match->standing;
    const int mover = standing.turns.currentSide;
    // A board sends the last turns' events again after a break.
    const std::optional<int> turn = event.content.get<int>(matchcodes::kTurnKey);
    if (turn && *turn < standing.turn) return;
    if (turn != standing.turn) return refuse(event, "a stroke for a turn that has not begun");
    if (event.playerNr != mover) return refuse(event, "a stroke out of turn");

    std::optional<Stroke> stroke = matchevents::readStroke(event.content, geometry);
    if (!stroke) return refuse(event, "a stroke that no board can make");

    // The mover wrote it for the other screen, which turns it through 180 degrees, and the referee plays it
    // as the mover did, on the mover's own screen: a stroke played turned round pots the same discs, but may
    // leave them a bit apart from where the mover's board did, and the mover's result is the one that the
    // boards know. What it finds is then turned onto player 1's screen, in which the referee keeps the match.
    const bool turned = mover == kJoinerNr;
    std::vector<PlacedDisk> moversLayout = standing.layout;
    if (turned) {
        for (PlacedDisk& disk : moversLayout) {
            disk.position = geometry.mirrored(disk.position);
        }
    }
    Stroke moversStroke = *stroke;
    moversStroke.strikerPosition = geometry.mirrored(moversStroke.strikerPosition);
    moversStroke.impulse = -moversStroke.impulse;
    const aimcheck::Checked aim = aimcheck::check(scratch, moversLayout, moversStroke);
    if (!aim.heldToTheAim)
        refuse(event, "predictions that the aim does not make; the stroke is held to the aim's");
    moversStroke.prediction = aim.prediction;
    const Damping damping = moversStroke.powder  ? Damping::Powder
                            : standing.turn == 0 ? Damping::Break
                                                 : Damping::Normal;
    TurnResult result = playOut(
        geometry,
        {.layout = moversLayout, .turns = standing.turns, .stroke = moversStroke, .damping = damping});
    if (turned) result.positions = geometry.mirrored(result.positions);
    finishTurn(result, true);
}

void RoomReferee::onReport(const relay::TapEvent& event) {
    const matchtables::Standing& standing = match->standing;
    const std::optional<int> turn = event.content.get<int>(matchcodes::kTurnKey);
    const matchevents::TurnReport report = matchevents::readReport(event.content);
    if (turn && match->lastReported && *turn == match->lastReported->turn) {
        // The mover's board speaks for the turn it played, and is corrected like the other's where it
        // differs.
        const Reported& replayed = *match->lastReported;
        if (event.playerNr != replayed.mover || !report.result) return;
        std::vector<engine::Vec2> positions = report.result->positions;
        if (replayed.mover == kCreatorNr) positions = geometry.mirrored(positions);
        if (report.result->potted != replayed.result.potted || report.result->foul != replayed.result.foul ||
            report.result->strokeVoid != replayed.result.strokeVoid) {
            refuse(event, "a report that the replay does not bear out");
        } else if (!isNear(positions, replayed.result.positions)) {
            refuse(event, "a report whose positions the replay does not bear out");
        }
        return;
    }
    if (turn && *turn < standing.turn) return;
    if (turn != standing.turn) return refuse(event, "a report of a turn that has not begun");
    if (report.afterStroke) return refuse(event, "a report of a stroke that nobody played");
    const int mover = standing.turns.currentSide;
    // The mover may give its own turn up at any time; the other only once the mover's time has run out.
    if (event.playerNr != mover && match->moverPresent < kLongestTurn)
        return refuse(event, "a time-out before the mover's time ran out");
    TurnResult timedOut;
    for (const PlacedDisk& disk : standing.layout) {
        timedOut.positions.push_back(disk.position);
    }
    finishTurn(timedOut, false);
}

void RoomReferee::onQuit(const relay::TapEvent& event) {
    const int other = otherSeat(event.playerNr);
    if (!event.content.get<bool>(matchcodes::kClaimKey).value_or(false))
        return decide(other, verdict::Reason::Quit);
    if (clockless) return refuse(event, "a claim with no clock to bear it out");
    if (!isAway(other, event.at, kClaimTime))
        return refuse(event, "a claim while the other was not away long enough");
    decide(event.playerNr, verdict::Reason::Claim);
}

void RoomReferee::finishTurn(const TurnResult& result, bool afterStroke) {
    matchtables::Standing& standing = match->standing;
    const int mover = standing.turns.currentSide;
    const bool mirrored = mover == kJoinerNr;

    matchtables::Standing next{
        .turns = result.applyTo(standing.turns), .turn = standing.turn + 1, .roomType = type};
    scratch.setLayout(result.applyTo(standing.layout));
    const Verdict judged = endTurn(scratch, next.turns, mirrored);
    next.layout = scratch.layout();
    if (judged.outcome == Verdict::Outcome::PassTurn) next.turns.currentSide = otherSeat(mover);
    next.turns.resetPlayers();
    const std::optional<int> winner = judged.winningSide(mover);

    output.say(matchcodes::kRefereeReport, matchtables::writeReport(result, afterStroke, winner, next,
                                                                    match->number, standing.turn, mover));
    match->lastReported = Reported{standing.turn, mover, result};
    standing = std::move(next);
    match->moverPresent = Milliseconds(0);
    if (winner) decide(*winner, verdict::Reason::Rules);
}

void RoomReferee::rule() {
    if (!ended) return;
    if (refused > kMostRefusalsLogged) {
        output.log("room " + name + ": " + std::to_string(refused) + " events refused in all, " +
                   std::to_string(refused - kMostRefusalsLogged) + " of them not logged");
    }
    if (isUnderWay()) return decide(verdict::kCalledOff, verdict::Reason::NothingDecisive);
    // The joiner pays as it throws the creator's toss back, and its line may have lost the throw: only a
    // call-off gives that fee back. Nobody can have won a match whose toss the referee never saw returned.
    if (proposedToss && (!match || proposedToss->first > match->number)) {
        match = Match{.number = proposedToss->first};
        proposedToss.reset();
        decide(verdict::kCalledOff, verdict::Reason::NothingDecisive);
    }
}

void RoomReferee::decide(int outcome, verdict::Reason reason) {
    match->decided = true;
    const auto lockOf = [this](int playerNr) {
        const auto lock = locks.find(playerNr);
        return lock == locks.end() ? relay::SeatLock{} : lock->second;
    };
    const verdict::Verdict ruling{.room = name,
                                  .match = match->number,
                                  .outcome = outcome,
                                  .reason = reason,
                                  .type = type,
                                  .seat1 = lockOf(kCreatorNr),
                                  .seat2 = lockOf(kJoinerNr)};
    const std::string text = verdict::text(ruling);
    output.log("room " + name + ": " + text);
    output.say(matchcodes::kVerdict, verdict::write(ruling, key.sign(text)));
}

void RoomReferee::refuse(const relay::TapEvent& event, const std::string& why) {
    if (++refused > kMostRefusalsLogged) return;
    const std::optional<int> turn = event.content.get<int>(matchcodes::kTurnKey);
    const std::string where =
        (turn ? ", turn " + std::to_string(*turn) : std::string()) +
        (isUnderWay() ? ", the match at turn " + std::to_string(match->standing.turn) : "");
    output.log("room " + name + ": refused event " + std::to_string(event.code) + " of player " +
               std::to_string(event.playerNr) + where + ": " + why +
               (refused == kMostRefusalsLogged ? " (further refusals in this room are not logged)" : ""));
}

}  // namespace referee
