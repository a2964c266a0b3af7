#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "App/RefereeVerdict.h"
#include "Online/Board/MatchEvents.h"
#include "relay/SeatProof.h"

/// The tables of what the referee tells the two boards of a room. It replays every stroke itself, and its
/// word on each turn and on the match is the one that both boards settle to.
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

struct Verdict {
    enum class Reason { Rules = 1, Quit = 2, Claim = 3, NothingDecisive = 4 };
    /// No winner: the match is called off.
    static constexpr int kCalledOff = 0;

    bool isCalledOff() const { return outcome == kCalledOff; }

    int match = 0;
    /// kCalledOff, or the relay player number of the winner.
    int outcome = kCalledOff;
    Reason reason = Reason::NothingDecisive;
    /// The room's index among the rooms of the game, which the entry fee was paid for.
    int roomType = 0;
    std::array<relay::SeatLock, 2> locks{};
    std::array<std::uint8_t, 64> signature{};
};

/// Nothing for a table that is not a whole verdict.
std::optional<Verdict> readVerdict(const relay::Table& table);
relay::Table writeVerdict(const Verdict& verdict);

/// The line that the referee signs, rebuilt from the verdict and the name of its room.
std::string verdictText(const std::string& room, const Verdict& verdict);

/// The verdict as the backend is given it by the player of `seat`, who signs it with the seat's secret.
RefereeVerdict handOver(const Verdict& verdict, const std::string& room, int seat, const relay::SeatKey& key,
                        const std::string& objectId);

}  // namespace refereewords
