#include "referee/RoomReferee.h"

#include "carrom/table/PlayOut.h"
#include "referee/MatchCodes.h"

using relay::Milliseconds;

namespace {

constexpr int kCreatorNr = 1;
constexpr int kJoinerNr = 2;
/// The property that says which of the tables of fees the room is.
constexpr const char* kTypeProperty = "C1";

int otherSeat(int playerNr) {
    return Turns::otherSide(playerNr);
}

}  // namespace

RoomReferee::RoomReferee(std::string name, const verdict::SigningKey& key, Output output)
    : name(std::move(name)), key(key), output(std::move(output)), geometry(matchtables::tableGeometry()) {}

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
    if (!clockless && !event.presence.empty()) track(event.presence, event.at);
    if (event.playerNr == relay::kRefereePlayerNr) return onOwnWord(event);
    if (event.code == 0 || event.code > matchcodes::kLastGameCode)
        return refuse(event, "no board sends this event");

    const bool judged = event.code == matchcodes::kTossValue || event.code == matchcodes::kSwitchTurn ||
                        event.code == matchcodes::kPlayerQuit || event.code == matchcodes::kImpulseValue;
    if (!judged) return;
    // What the match cannot go on without, a board asks the room to keep; it sends it again unkept only after
    // a break, for an opponent who may have missed it.
    if (!event.kept) return;
    const std::optional<int> number = event.content.get<int>(matchcodes::kMatchKey);
    if (!number || *number < 0) return refuse(event, "the event names no match");
    if (event.code == matchcodes::kTossValue) return onToss(event, *number);
    if (!match || *number != match->number || !match->started)
        return refuse(event, "no such match is under way");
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
    proposedToss.reset();
    output.log("room " + name + ": match " + std::to_string(number) + " begins, player " +
               std::to_string(firstSide) + " first");
}

void RoomReferee::onStroke(const relay::TapEvent& event) {
    matchtables::Standing& standing = match->standing;
    const int mover = standing.turns.currentSide;
    if (event.playerNr != mover) return refuse(event, "a stroke out of turn");
    if (event.content.get<int>(matchcodes::kTurnKey) != standing.turn)
        return refuse(event, "a stroke for another turn");
    std::optional<Stroke> stroke = matchtables::readStroke(event.content, geometry);
    if (!stroke) return refuse(event, "a stroke that no board can make");

    // The mover wrote it for the other screen; the referee plays on player 1's.
    const bool mirrored = mover == kJoinerNr;
    if (!mirrored) {
        stroke->strikerPosition = geometry.mirrored(stroke->strikerPosition);
        stroke->impulse = -stroke->impulse;
    }
    const Damping damping = stroke->powder       ? Damping::Powder
                            : standing.turn == 0 ? Damping::Break
                                                 : Damping::Normal;
    const TurnResult result = playOut(geometry, {.layout = standing.layout,
                                                 .turns = standing.turns,
                                                 .stroke = *stroke,
                                                 .damping = damping,
                                                 .mirrored = mirrored});
    finishTurn(result, true);
}

void RoomReferee::onReport(const relay::TapEvent& event) {
    const matchtables::Standing& standing = match->standing;
    const std::optional<int> turn = event.content.get<int>(matchcodes::kTurnKey);
    const matchtables::Report report = matchtables::readReport(event.content);
    if (turn && match->lastReported && *turn == match->lastReported->first) {
        // The mover's board speaks for the turn it played, and is corrected like the other's where it
        // differs.
        const TurnResult& replayed = match->lastReported->second;
        const bool differs = report.result && (report.result->potted != replayed.potted ||
                                               report.result->foul != replayed.foul ||
                                               report.result->strokeVoid != replayed.strokeVoid);
        if (differs) refuse(event, "a report that the replay does not bear out");
        return;
    }
    if (turn != standing.turn) return refuse(event, "a report of another turn");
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
    TablePhysics table(geometry, false);
    table.setLayout(result.applyTo(standing.layout));
    const Verdict judged = endTurn(table, next.turns, mirrored);
    next.layout = table.layout();
    if (judged.outcome == Verdict::Outcome::PassTurn) next.turns.currentSide = otherSeat(mover);
    next.turns.resetPlayers();
    const std::optional<int> winner = judged.winningSide(mover);

    output.say(matchcodes::kRefereeReport, matchtables::writeReport(result, afterStroke, winner, next,
                                                                    match->number, standing.turn, mover));
    match->lastReported = {standing.turn, result};
    standing = std::move(next);
    match->moverPresent = Milliseconds(0);
    if (winner) decide(*winner, verdict::Reason::Rules);
}

void RoomReferee::rule() {
    if (ended && isUnderWay()) decide(verdict::kCalledOff, verdict::Reason::NothingDecisive);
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
    output.log("room " + name + ": refused event " + std::to_string(event.code) + " of player " +
               std::to_string(event.playerNr) + ": " + why +
               (refused == kMostRefusalsLogged ? " (further refusals in this room are not logged)" : ""));
}
