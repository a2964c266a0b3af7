#include "Online/Board/KeptEvidence.h"

#include "NetworkLogic/EventCodes.h"
#include "relay/Room.h"

namespace keptevidence {

// Only the relay writes the referee's number, so nothing that a player left in the room can pass for it.
Finding judge(const std::vector<relay::ForwardedEvent>& kept, const std::string& room, int playerNr,
              int match, relay::Error roomState) {
    if (roomState != relay::Error::None && roomState != relay::Error::RoomEnded) return {Verdict::Spent};
    for (const relay::ForwardedEvent& event : kept) {
        if (event.playerNr != relay::kRefereePlayerNr || EventCode{event.code} != EventCode::kVerdict)
            continue;
        const std::optional<verdict::Signed> word = verdict::read(event.content, room);
        if (!word || word->verdict.match != match) continue;
        if (word->verdict.outcome == verdict::kCalledOff) return {Verdict::CalledOff, word};
        // Our own quit: the fee is spent, and the quit counts no game.
        if (word->verdict.reason == verdict::Reason::Quit && word->verdict.outcome != playerNr)
            return {Verdict::Spent};
        return {word->verdict.outcome == playerNr ? Verdict::Won : Verdict::Lost, word};
    }
    return {Verdict::Undecided};
}

}  // namespace keptevidence
