#include "Online/Board/TurnChannel.h"

#include <algorithm>

namespace {

/// A minute of a finger that never rests. Only a hostile peer sends more ahead of time.
constexpr std::size_t kMaxHeldBack = 4096;

bool belongsToATurn(EventCode code) {
    switch (code) {
        case EventCode::kTossValue:
        case EventCode::kPlayerQuit:
        case EventCode::kStrikerChanged:
        case EventCode::kPlayerRejoined:
        case EventCode::kVerdict: return false;
        default: return true;
    }
}

}  // namespace

void TurnChannel::beginTurn(int number) {
    turn = number;
    std::erase_if(outbox, [this](const Event& event) { return turnOf(event) < turn - 1; });
    std::erase_if(heldBack, [this](const Event& event) { return turnOf(event) < turn; });
}

void TurnChannel::send(EventCode code, relay::Table content) {
    network.sendEvent(code, stamped(code, std::move(content)).content);
}

void TurnChannel::sendAndKeep(EventCode code, relay::Table content) {
    network.sendEvent(code, outbox.emplace_back(stamped(code, std::move(content))).content, true);
}

void TurnChannel::sendLastWord(EventCode code, relay::Table content) {
    network.sendEvent(code, stamped(code, std::move(content)).content, true);
}

// Kept again: what was sent while the line was breaking may never have reached the relay, and the referee
// follows only what the room keeps. It refuses the copies of what it has seen, as the opponent drops them.
void TurnChannel::resend() {
    for (const Event& event : outbox)
        network.sendEvent(event.code, event.content, true);
}

std::optional<TurnChannel::Event> TurnChannel::take() {
    if (const auto due =
            std::ranges::find_if(heldBack, [this](const Event& held) { return turnOf(held) == turn; });
        due != heldBack.end()) {
        Event event = std::move(*due);
        heldBack.erase(due);
        return event;
    }
    while (auto event = network.takeEvent([](EventCode code) { return code != EventCode::kPlayAgain; })) {
        if (event->content.get<int>(kMatchKey).value_or(match) != match) continue;
        if (!belongsToATurn(event->code)) return event;
        if (turnOf(*event) == turn && turn != kBeforeFirstTurn) return event;
        // An opponent whose reports ran ahead of its board may be more than a turn ahead of ours, and the
        // referee has judged those turns: they wait here for our board to catch up.
        if (turnOf(*event) > turn && heldBack.size() < kMaxHeldBack) heldBack.push_back(std::move(*event));
    }
    return std::nullopt;
}

std::optional<TurnChannel::Event> TurnChannel::takeVerdict() {
    while (auto event = network.takeEvent([](EventCode code) { return code == EventCode::kVerdict; })) {
        if (event->content.get<int>(kMatchKey) == match) return event;
    }
    return std::nullopt;
}

TurnChannel::Event TurnChannel::stamped(EventCode code, relay::Table content) const {
    content.put(kMatchKey, match).put(kTurnKey, std::max(turn, 0));
    return {code, std::move(content)};
}

int TurnChannel::turnOf(const Event& event) const {
    return event.content.get<int>(kTurnKey).value_or(std::max(turn, 0));
}
