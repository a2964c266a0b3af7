#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "App/OpenMatches.h"
#include "engine/core/Lifetime.h"
#include "relay/Client.h"

namespace keptevidence {
struct Finding;
}

/// Settles the online matches that no board plays any more: those given up while the line was down, and those
/// of a game that was killed. It asks the relay process that held the room what the room kept, over a
/// connection of its own that takes no seat, now and again until that tells how the match ended; then it
/// counts the end once and tells the player. What counts is the referee's verdict that the room kept.
class MatchSettlement : private relay::Listener {
public:
    static MatchSettlement& instance();

    MatchSettlement();
    ~MatchSettlement() override;

    /// For a match whose board has closed without counting its end.
    void settleLater(const std::string& key);
    /// At launch, when no board plays any match.
    void settleAllLater();

    bool isSettling() const { return !handedOver.empty(); }

private:
    void callService(float seconds);
    void askNext();
    void tryAgainLater();
    std::string serverFor(const openmatches::OpenMatch& match) const;
    /// The configured processes of the region, but the one that held the match.
    static std::vector<std::string> otherServers(const openmatches::OpenMatch& match);
    void settle(const openmatches::OpenMatch& match, const keptevidence::Finding& finding);
    void hangUp();

    void onAvailableRegions(const std::vector<std::string>& regions,
                            const std::vector<std::string>& servers) override;
    void onConnectAnswer(relay::Error error) override;
    void onDisconnectAnswer() override;
    void onConnectionError(relay::Error error) override;
    void onLookUpAnswer(relay::Error error, const std::vector<relay::ForwardedEvent>& kept) override;
    void onCreateRoomAnswer(int, relay::Error) override {}
    void onJoinRoomAnswer(int, relay::Error) override {}
    void onJoinRandomRoomAnswer(int, relay::Error) override {}
    void onLeaveRoomAnswer(relay::Error) override {}
    void onRoomListUpdate() override {}
    void onPlayerJoined(int) override {}
    void leaveRoomEventAction(int, bool) override {}
    void customEventAction(int, std::uint8_t, const relay::Table&) override {}

    double elapsedSeconds = 0;
    double nextAskAt = 0;
    std::unique_ptr<relay::Client> client;
    bool busy = false;
    /// Dials in a row that reached no relay process.
    std::size_t unreachedDials = 0;
    std::set<std::string> handedOver;
    std::optional<openmatches::OpenMatch> asking;
    engine::Lifetime lifetime;
};
