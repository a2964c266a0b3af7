/*
 * Trades play-again answers with the opponent over the relay and reads the queue only until both
 * have agreed. It takes over the finished match's closing events, to repeat them to an opponent
 * who rejoins. Leaving withdraws the offer first, then runs the caller's callback once the
 * connection has ended.
 */
#include "Online/Results/OnlineRematch.h"

#include <utility>

#include "engine/core/Log.h"

namespace {

constexpr int kWantsKey = 1;

}  // namespace

OnlineRematch::OnlineRematch(NetworkLogic& networkLogic)
    : networkLogic(networkLogic), closingEvents(std::exchange(networkLogic.closingEvents, {})) {
    networkLogic.delegate = this;
}

OnlineRematch::~OnlineRematch() {
    close();
}

void OnlineRematch::update() {
    // Checked before each take: with our offer made and a queue of play-again, toss, the first
    // event settles it and the toss stays queued.
    while (!isAgreed()) {
        const std::optional<NetworkLogic::Event> event = networkLogic.takeEvent();
        if (!event) return;
        if (event->code == EventCode::kPlayAgain) {
            engine::log("win event send with code %i", static_cast<int>(event->code));
            // An answer without a readable value counts as a refusal.
            opponentWantsRematch =
                event->content.get<bool>(kWantsKey).value_or(false) ? Answer::Wants : Answer::Declines;
        } else if (event->code == EventCode::kPlayerRejoined) {
            bringUpToDate();
        }
    }
}

void OnlineRematch::offer() {
    wantsRematch = true;
    send();
}

// The opponent hears that we decline also after a match against the computer, where nobody listens.
void OnlineRematch::leave(std::function<void()> whenLeft) {
    wantsRematch = false;
    send();
    if (networkLogic.getState() == State::InRoom) {
        // Stored before the leave is requested, so that the disconnection handler finds it.
        left = std::move(whenLeft);
        return networkLogic.leaveRoom();
    }
    networkLogic.hangUp();
    whenLeft();
}

void OnlineRematch::close() {
    networkLogic.removeDelegate(this);
}

RematchLine::Answer OnlineRematch::opponentAnswer() const {
    // An opponent who is not present counts as declining, even after an earlier yes, which also
    // undoes isAgreed().
    return networkLogic.opponentPresence() == NetworkLogic::Presence::Present ? opponentWantsRematch
                                                                              : Answer::Declines;
}

void OnlineRematch::send() {
    networkLogic.sendEvent(EventCode::kPlayAgain, relay::Table().put(kWantsKey, wantsRematch));
}

// The opponent lost the connection as the match ended, and is still on the board.
void OnlineRematch::bringUpToDate() {
    for (const NetworkLogic::Event& event : closingEvents) {
        networkLogic.sendEvent(event.code, event.content);
    }
    // Sent only for a yes: a false sent before the player has chosen would be read as a refusal.
    if (wantsRematch) send();
}

// The callback stays pending here and runs on the disconnection or a connection error.
void OnlineRematch::onSuccessfullyLeftRoom() {
    engine::log("room left winning");
}

void OnlineRematch::onDisconnectionFromServer() {
    engine::log("disconnect winning");
    // Cleared before the call, so a later error cannot run it again.
    if (left) std::exchange(left, {})();
}

void OnlineRematch::onConnectionErrorFromServer(int) {
    engine::log("error fail in winning play");
    if (left) std::exchange(left, {})();
}
