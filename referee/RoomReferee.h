#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "carrom/table/BoardGeometry.h"
#include "referee/MatchTables.h"
#include "referee/verdict/Verdict.h"
#include "relay/wire/Messages.h"

namespace referee {

/// Follows one room of a relay and rules on its matches. It replays each stroke from what the mover sent (the
/// striker's place, the aim and the pull as one impulse, the predictions that hold the pieces to the aim, the
/// powder) on a table of its own, judges the turn with the rules, and says how it ended: its report is what
/// both boards settle to. A match ends by the rules, by a quit of the quitter's own seat, by a claim that the
/// relay's clock bears out, or, when the room ends with none of these, called off; the referee signs how.
/// Whatever no honest board could have sent is refused and logged, and changes nothing.
class RoomReferee {
public:
    struct Output {
        std::function<void(std::uint8_t code, relay::Table content)> say;
        std::function<void(const std::string& line)> log;
    };

    /// How long the other seat must have been away, by the relay's clock, for a claim to stand.
    static constexpr relay::Milliseconds kClaimTime{45000};
    /// Longer than any turn's timer runs, with the second between turns and a margin. A turn passes on the
    /// word of the mover's opponent only once the mover has been present this long in it.
    static constexpr relay::Milliseconds kLongestTurn{35000};
    /// Refusals beyond this many in one room are counted but not logged.
    static constexpr int kMostRefusalsLogged = 32;

    /// `scratch` is a table that it lays out as it needs, which a service's rooms can share.
    RoomReferee(std::string name, const verdict::SigningKey& key, TablePhysics& scratch, Output output);

    void onRoom(const relay::TapRoom& room);
    void onEvent(const relay::TapEvent& event);
    /// Once the room has ended: calls off a match that nothing decided.
    void rule();

    bool hasEnded() const { return ended; }
    bool isUnderWay() const { return match && match->started && !match->decided; }
    int refusals() const { return refused; }

private:
    struct Reported {
        int turn = 0;
        int mover = 0;
        TurnResult result;
    };

    struct Match {
        int number = 0;
        bool started = false;
        bool decided = false;
        matchtables::Standing standing;
        /// How long the mover has been present since the turn began, by the relay's clock.
        relay::Milliseconds moverPresent{0};
        /// The referee's report of the last turn, which the boards' own reports of it are held to.
        std::optional<Reported> lastReported;
    };

    void track(const std::vector<relay::SeatPresence>& presence, relay::Milliseconds at);
    bool isAway(int playerNr, relay::Milliseconds at, relay::Milliseconds atLeast) const;

    void onOwnWord(const relay::TapEvent& event);
    void onToss(const relay::TapEvent& event, int number);
    void onStroke(const relay::TapEvent& event);
    void onReport(const relay::TapEvent& event);
    void onQuit(const relay::TapEvent& event);

    void finishTurn(const TurnResult& result, bool afterStroke);
    void decide(int outcome, verdict::Reason reason);
    void refuse(const relay::TapEvent& event, const std::string& why);

    std::string name;
    const verdict::SigningKey& key;
    TablePhysics& scratch;
    Output output;
    BoardGeometry geometry;
    std::map<int, relay::SeatLock> locks;
    int type = 0;
    std::map<int, relay::SeatPresence> presence;
    relay::Milliseconds lastHeard{0};
    /// The room's story came from a record, with no clock to weigh a claim by.
    bool clockless = false;
    bool ended = false;
    std::optional<Match> match;
    /// The toss that the room's creator has thrown for a match that has not begun: its number and value.
    std::optional<std::pair<int, int>> proposedToss;
    int refused = 0;
};

}  // namespace referee
