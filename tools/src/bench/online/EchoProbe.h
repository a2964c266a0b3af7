#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "tests/rig/Cable.h"
#include "tests/rig/RecordingClient.h"

namespace bench {

/// A line's round trip to the relay, as a player on it has it: the player raises an event in a room of its
/// own, and a second player who stands beside the relay, on no line at all, sends it straight back; then the
/// next, at most ten a second. Each round trip is the line's both ways, resends included, and the relay's two
/// hops. Its room is of another application, so that no game meets it.
class EchoProbe {
public:
    EchoProbe(const Cable& line, const std::string& relay)
        : far(configFor(line.address())), near(configFor(relay)) {}

    /// Call it often; every call does what is due.
    void service() {
        far.service();
        near.service();
        const auto now = std::chrono::steady_clock::now();
        switch (phase) {
            case Phase::Connecting:
                if (!asked) {
                    asked = far.connect() && near.connect();
                } else if (far.connected && near.connected) {
                    far.answer.reset();
                    asked = far.opCreateRoom({}, {.visible = false, .playerTtl = kSeatTime});
                    phase = Phase::Creating;
                }
                break;
            case Phase::Creating:
                if (far.answer == relay::Error::None) {
                    near.answer.reset();
                    near.opJoinRoom(far.room().name);
                    phase = Phase::Joining;
                }
                break;
            case Phase::Joining:
                if (near.answer == relay::Error::None) phase = Phase::Echoing;
                break;
            case Phase::Echoing: echo(now); break;
        }
        if (far.connectionError || near.connectionError || (far.answer && far.answer != relay::Error::None) ||
            (near.answer && near.answer != relay::Error::None))
            failed = true;
    }

    /// In milliseconds.
    std::vector<double> roundTrips;
    /// A connection or a room was refused or lost, which leaves the figures short.
    bool failed = false;

private:
    enum class Phase { Connecting, Creating, Joining, Echoing };
    static constexpr auto kInterval = std::chrono::milliseconds(100);
    static constexpr relay::Milliseconds kSeatTime{60000};
    static constexpr std::uint8_t kCode = 1;
    static constexpr int kNumberKey = 1;

    static relay::ClientConfig configFor(const std::string& server) {
        return {.server = server, .appId = "bench-probe", .appVersion = "1", .userName = "probe"};
    }

    void echo(std::chrono::steady_clock::time_point now) {
        for (const RecordingClient::Event& event : near.events) {
            near.opRaiseEvent(kCode, event.content);
        }
        near.events.clear();
        for (const RecordingClient::Event& event : far.events) {
            const auto sent = sentAt.find(event.content.get<int>(kNumberKey).value_or(-1));
            if (sent == sentAt.end()) continue;
            roundTrips.push_back(std::chrono::duration<double, std::milli>(now - sent->second).count());
            sentAt.erase(sent);
        }
        far.events.clear();
        // One at a time, as a ping goes, so that no echo waits behind another's resend.
        if (now < nextPing || !sentAt.empty()) return;
        nextPing = now + kInterval;
        sentAt[++number] = now;
        far.opRaiseEvent(kCode, relay::Table().put(kNumberKey, number));
    }

    RecordingClient far;
    RecordingClient near;
    Phase phase = Phase::Connecting;
    bool asked = false;
    int number = 0;
    std::map<int, std::chrono::steady_clock::time_point> sentAt;
    std::chrono::steady_clock::time_point nextPing;
};

}  // namespace bench
