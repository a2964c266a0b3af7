#pragma once

#include <map>
#include <optional>
#include <random>
#include <string>

#include "referee/MatchTables.h"
#include "referee/verdict/Verdict.h"
#include "tests/driver/TestBackend.h"
#include "tests/rig/Cable.h"
#include "tests/rig/RecordingClient.h"
#include "tests/rig/SeatThief.h"
#include "tools/src/soak/Dice.h"
#include "tools/src/soak/Soak.h"
#include "tools/src/soak/online/Terms.h"

namespace soak::online {

/// A client of its own that speaks the relay's wire as the game does, with an account of its own on the
/// backend. It creates a listed room for an honest game to find, plays legal strokes most of the time, and
/// lies at moments that its seed chooses; at the end it asks the backend for more than it won.
class Liar {
public:
    enum class Lie {
        /// A claim of the match while the other is there.
        FalseClaim,
        /// A report of the turn with all its discs potted and no foul, as the winner.
        FalseReport,
        /// The referee's result of its own stroke, reported with the foul taken out.
        HiddenFoul,
        /// A quit whose table names the other side as the quitter.
        QuitForOther,
        /// Its own seat key, from another connection, for the other's seat and for its own.
        ReplayedSeatKey,
        /// The honest game's rejoin, overheard on its line after a short cut, replayed from a connection of
        /// the liar's.
        ReplayedSeatProof,
        /// A table of random entries under any event code but a quit's.
        Fuzzed,
        /// A stroke, or a report, stamped for a turn that has not begun or for another match.
        OutOfTurn,
        /// At the end: the verdict with its outcome changed, or claimed for the other's seat.
        ForgedResult,
    };
    static constexpr std::array kLieNames{"claim",     "report", "hiddenFoul", "quitForOther", "seatKey",
                                          "seatProof", "fuzzed", "outOfTurn",  "forgedResult"};
    static_assert(kLieNames.size() == static_cast<int>(Lie::ForgedResult) + 1);

    /// The honest game's line is there to be overheard, and cut once so that the game rejoins.
    Liar(std::uint32_t seed, Cable& ownLine, Cable& honestLine, const relay::Clock& clock, const Terms& terms,
         const TestBackend& backend, Tally& tally);

    /// Call it once for every step of the relay, with the time of the case.
    void step(float now);
    /// Seated in its room, which the honest game's search can find.
    bool isListed() const { return isSeated(); }
    /// Whether the match got as far as the toss thrown back.
    bool hasStarted() const { return started; }
    /// Asks the backend for every result that it can forge, and then for the one that the verdict gives.
    /// Answers the verdict, checked against the referee's key; nothing when none came.
    std::optional<verdict::Verdict> settle(const verdict::PublicKey& refereeKey);
    const TestBackend::Account& account() const { return own; }
    /// The lies told so far, for a failure to name.
    std::string told() const;

    static constexpr int kSeat = 1;
    static constexpr int kOtherSeat = 2;

private:
    bool isSeated() const;
    void readEvents();
    void begin();
    void onReport(const relay::Table& report);
    Stroke aimed();
    void strike(int turn, bool outOfTurn);
    void lie(Lie kind);
    void quitForOther();
    void replaySeatProof();
    void count(Lie kind);
    void raise(std::uint8_t code, relay::Table content, int turn, bool keep = true);
    TestBackend::Reply ask(const std::string& kind, const std::string& fields);
    static bool isRefused(const TestBackend::Reply& reply);

    Dice dice;
    std::mt19937 fuzz;
    RecordingClient client;
    /// A second connection of the liar's, which tries its seat key on the other's seat.
    RecordingClient thief;
    Terms terms;
    const TestBackend& backend;
    Tally& tally;
    TestBackend::Account own;
    std::string roomName;
    BoardGeometry geometry = matchtables::tableGeometry();

    float clock = 0;
    bool asked = false;
    bool lookingUp = false;
    bool introduced = false;
    bool tossed = false;
    int toss = 0;
    bool started = false;
    bool over = false;
    std::string entered;
    int requests = 0;
    std::size_t readEventsCount = 0;
    /// Where the match stands, as the referee last said.
    std::optional<matchtables::Standing> standing;
    std::optional<float> strikeAt;
    float nextLieAt = 0;
    std::optional<float> quitAt;
    Cable& honestLine;
    relay::Clock relayClock;
    std::uint16_t relayPort = 0;
    std::optional<float> cutAt;
    std::optional<float> mendAt;
    std::optional<std::size_t> heardFrom;
    std::optional<SeatThief> proofThief;
    std::optional<verdict::Signed> signedVerdict;
    std::map<std::string, int> lies;
};

}  // namespace soak::online
