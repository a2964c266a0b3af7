/*
 * Exchanges offers over the network and works out from them whether both sides agree. The player's
 * answer is sent at once, while the opponent's is found when update() reads the queue. The
 * constructor takes over the closing events of the match and keeps them, to be sent again to an
 * opponent who rejoins.
 */
#include "Match/Results/Rematch.h"

#include <utility>

#include "engine/core/Log.h"

namespace {

constexpr int kWantsKey = 1;

}  // namespace

Rematch::Rematch(NetworkLogic& networkLogic)
    : networkLogic(networkLogic), closingEvents(std::exchange(networkLogic.closingEvents, {})) {}

void Rematch::update() {
    // Tested before each event is taken, so whatever follows the agreeing answer stays in the
    // queue.
    while (!isAgreed()) {
        const std::optional<NetworkLogic::Event> event = networkLogic.takeEvent();
        if (!event) return;
        if (event->code == EventCode::kPlayAgain) {
            engine::log("win event send with code %i", static_cast<int>(event->code));
            opponentWantsRematch =
                event->content.get<bool>(kWantsKey).value_or(false) ? Answer::Wants : Answer::Declines;
        } else if (event->code == EventCode::kPlayerRejoined) {
            bringUpToDate();
        }
    }
}

void Rematch::offer() {
    wantsRematch = true;
    send();
}

void Rematch::decline() {
    wantsRematch = false;
    send();
}

Rematch::Answer Rematch::opponentAnswer() const {
    return networkLogic.opponentPresence() == NetworkLogic::Presence::Present ? opponentWantsRematch
                                                                              : Answer::Declines;
}

void Rematch::send() {
    networkLogic.sendEvent(EventCode::kPlayAgain, relay::Table().put(kWantsKey, wantsRematch));
}

// The opponent lost the connection as the match ended, and is still on the board.
void Rematch::bringUpToDate() {
    for (const NetworkLogic::Event& event : closingEvents) {
        networkLogic.sendEvent(event.code, event.content);
    }
    // Goes after the closing events, so that the old match's end is sent before the offer.
    if (wantsRematch) send();
}
