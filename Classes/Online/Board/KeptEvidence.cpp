#include "Online/Board/KeptEvidence.h"

#include <algorithm>

#include "NetworkLogic/EventCodes.h"
#include "Online/Board/MatchEvents.h"
#include "Online/Board/TurnChannel.h"

namespace keptevidence {
namespace {

bool isClaim(const relay::ForwardedEvent& event) {
    return EventCode{event.code} == EventCode::kPlayerQuit &&
           event.content.get<bool>(matchevents::kClaimKey).value_or(false);
}

}  // namespace

// The first decisive word counts, as it did for whichever board was there to read it. Two claims that crossed
// make two losers, as they do on the boards.
Verdict judge(const std::vector<relay::ForwardedEvent>& kept, int playerNr, int match,
              relay::Error roomState) {
    if (roomState != relay::Error::None && roomState != relay::Error::RoomEnded) return Verdict::Spent;
    const auto ours = [&](const relay::ForwardedEvent& event) {
        return event.content.get<int>(TurnChannel::kMatchKey).value_or(match) == match;
    };
    for (auto event = kept.begin(); event != kept.end(); ++event) {
        if (!ours(*event)) continue;
        const bool byUs = event->playerNr == playerNr;
        if (EventCode{event->code} == EventCode::kSwitchTurn) {
            if (const auto winner = matchevents::readReport(event->content).winner)
                return *winner == playerNr ? Verdict::Won : Verdict::Lost;
        } else if (isClaim(*event)) {
            const bool crossed = std::any_of(event + 1, kept.end(), [&](const relay::ForwardedEvent& later) {
                return ours(later) && isClaim(later) && later.playerNr != event->playerNr;
            });
            return byUs && !crossed ? Verdict::Won : Verdict::Lost;
        } else if (EventCode{event->code} == EventCode::kPlayerQuit) {
            return byUs ? Verdict::Spent : Verdict::Won;
        }
    }
    return roomState == relay::Error::RoomEnded ? Verdict::CalledOff : Verdict::Undecided;
}

}  // namespace keptevidence
