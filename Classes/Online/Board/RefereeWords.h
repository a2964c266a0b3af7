#pragma once

#include <optional>
#include <string>

#include "App/RefereeVerdict.h"
#include "Online/Board/MatchEvents.h"
#include "referee/verdict/Verdict.h"
#include "relay/SeatProof.h"

/// What the referee tells the two boards of a room. It replays every stroke itself, and its word on each turn
/// and on the match is the one that both boards settle to.
namespace refereewords {

/// In a referee's report: the relay player number of the mover.
inline constexpr int kMoverKey = 93;

struct Report {
    int mover = 0;
    matchevents::TurnReport turn;
};

/// The referee writes the positions as the screen of player 1 has them; `localPlayerNr` turns them to ours.
/// Nothing for a table that has no complete result.
std::optional<Report> readReport(const relay::Table& table, int localPlayerNr, const BoardGeometry& geometry);

/// The verdict as the backend is given it by the player of `seat`, who signs it with the seat's secret for
/// the account `objectId`.
RefereeVerdict handOver(const verdict::Signed& word, int seat, const relay::SeatKey& key,
                        const std::string& objectId);

}  // namespace refereewords
