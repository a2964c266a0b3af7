#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "carrom/rules/Piece.h"
#include "engine/core/Geometry.h"

#include "tools/src/soak/Dice.h"

/// The soak of online play. A case is one sitting of two players: a search, a match and perhaps rematches.
namespace soak::online {

inline constexpr int kFramesPerSecond = 60;
/// The games run this many frames, and then wait for each other and for the relay.
inline constexpr int kFramesPerStep = 6;
inline constexpr int kMaxMatches = 3;

/// A text that can cross a socket inside a plain struct.
template <std::size_t kCapacity>
struct FixedText {
    std::array<char, kCapacity> letters{};

    void assign(std::string_view text) { letters[text.copy(letters.data(), kCapacity - 1)] = '\0'; }
    std::string text() const { return letters.data(); }
};

/// Where a game stands, in the terms in which trouble is aimed at it.
/// Settling: the board has closed, and the match waits for the relay to tell how it ended.
enum class Moment {
    Searching,
    Toss,
    Aiming,
    Rolling,
    BetweenTurns,
    LastDiscRolling,
    Decided,
    Results,
    Settling,
    Gone
};
inline constexpr std::array kMomentNames{"search",   "toss",    "aim",     "roll",     "barrier",
                                         "lastDisc", "decided", "results", "settling", "gone"};

/// What one player has had of one match.
struct Part {
    /// Open: the board has closed without counting the match, which is still to be settled.
    enum class End { NeverOpened, Playing, Won, WonByForfeit, Lost, Menu, CalledOff, Open };

    End end = End::NeverOpened;
    /// The board was laid out, which is what costs the fee.
    bool started = false;
    /// The player pressed "Leave".
    bool quit = false;
    /// The end was learned from the relay after the board had closed.
    bool settledLater = false;

    bool won() const { return end == End::Won || end == End::WonByForfeit; }
    bool hasResult() const { return won() || end == End::Lost; }
    /// Without a result, and with the fee back.
    bool calledOff() const { return end == End::CalledOff; }
};

/// The start of a turn, as the room's creator sees it.
struct SetUp {
    /// The mover, the two records and the discs in play.
    FixedText<512> facts;
    /// By id, counted from 0. A potted disc is at the origin.
    std::array<engine::Vec2, kDiskCount> positions;
};

/// How a game judged a turn, told once it has moved on from it: to the next turn, or to the end of the game.
struct TurnVerdict {
    int match = -1;
    int turn = -1;
    int foul = 0;
    /// The mover, its foul, the discs that the turn potted, what follows from it and what it puts back.
    FixedText<256> judgement;
    /// How the turn's stroke started, in the room creator's terms; or that there was none.
    FixedText<128> stroke;
};

/// What a game tells after every step.
struct Status {
    Moment moment = Moment::Searching;
    bool inRoom = false;
    /// The latest board, counted from 0, and its latest set-up.
    int match = -1;
    int turn = -1;
    SetUp setUp;
    TurnVerdict verdict;
    std::array<Part, kMaxMatches> parts;

    /// Of the connection, in a match: lost without being asked to, and the room rejoined.
    int drops = 0;
    int rejoins = 0;
    /// Under the busy indicator, in a match.
    float frozenSeconds = 0;
    float longestFreeze = 0;

    int timeOuts = 0;
    int itemsUsed = 0;
    int strikerChanges = 0;
    /// The opponent's strokes that this game played out a little apart from how they were struck.
    int driftedReplays = 0;
    FixedText<32> objectId;
    /// Empty while all is well.
    FixedText<256> violation;
};

/// The answer to a Status. Wake is followed by the seconds for which the game stood still. Relaunch kills the
/// game and launches it again.
enum class Order : char { CarryOn, Quit, Finish, Wake, Relaunch };

/// With BRIMSTALL_VERBOSE set, this goes between the log lines of the two games.
inline void trace(const std::string& line) {
    if (std::getenv("BRIMSTALL_VERBOSE")) std::fprintf(stderr, "soak: %s\n", line.c_str());
}

}  // namespace soak::online
