#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "NetworkLogic/NetworkLogic.h"

/// Makes every event count in its own match and turn, and only there.
///
/// A turn passes only when both boards have reported it, so honest boards are never more than one turn apart.
/// What arrives for a later turn is held back until that begins: an opponent that reports a turn before its
/// board has played it out can be further ahead, and the referee judges its strokes all the same. A board
/// that has missed something can need no more than this turn's and the last turn's events again.
class TurnChannel {
public:
    using Event = NetworkLogic::Event;

    /// The keys that this class adds to every table.
    static constexpr int kMatchKey = 96;
    static constexpr int kTurnKey = 97;

    /// `match` counts the games of a series of rematches.
    TurnChannel(NetworkLogic& network, int match) : network(network), match(match) {}

    /// Turns count from 0. Until the first has begun, all that belongs to a turn is held back.
    void beginTurn(int number);

    /// For what can be missed without harm.
    void send(EventCode code, relay::Table content = {});
    /// For what the match cannot go on without. The relay also keeps it for an opponent who is away.
    void sendAndKeep(EventCode code, relay::Table content);
    /// For the last word of a board that leaves: only the relay keeps it.
    void sendLastWord(EventCode code, relay::Table content);
    /// Repeats what was kept, for an opponent and a referee who may have missed it, and drop what they have
    /// not.
    void resend();
    const std::vector<Event>& kept() const { return outbox; }

    /// The next event that is due. Offers of a rematch are left for the results screen.
    std::optional<Event> take();
    /// The referee's word on how this match ended, leaving all else queued: once the board has seen the game
    /// end, nothing more is its business.
    std::optional<Event> takeVerdict();

private:
    static constexpr int kBeforeFirstTurn = -1;

    Event stamped(EventCode code, relay::Table content) const;
    int turnOf(const Event& event) const;

    NetworkLogic& network;
    int match;
    int turn = kBeforeFirstTurn;
    std::vector<Event> outbox;
    std::deque<Event> heldBack;
};
