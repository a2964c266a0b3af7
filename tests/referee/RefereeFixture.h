#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <list>

#include "carrom/table/BoardGeometry.h"
#include "carrom/table/PlayOut.h"
#include "referee/MatchCodes.h"
#include "referee/verdict/Verdict.h"
#include "tests/rig/LoopbackReferee.h"
#include "tests/rig/LoopbackRelay.h"
#include "tests/rig/RecordingClient.h"

using namespace std::chrono_literals;

// A relay, the referee that follows it, and the players of one match, on one hand-driven clock. The players
// speak the wire as the game does, or as a liar would.
class RefereeFixture : public testing::Test {
protected:
    static constexpr relay::Milliseconds kFrame = 16ms;
    static constexpr const char* kAppId = "app";
    static constexpr const char* kRoom = "match";
    static constexpr int kRoomType = 3;

    struct Player : RecordingClient {
        Player(Cable& cable, relay::ClientConfig config) : RecordingClient(std::move(config)), cable(cable) {}
        // What the referee has said to this player, with this code, oldest first.
        std::vector<relay::Table> fromReferee(std::uint8_t code) const;
        // Raises a kept event of this match, stamped as a board stamps it.
        void raise(std::uint8_t code, relay::Table content, int turn = 0, bool keep = true);

        Cable& cable;
        int match = 0;
    };

    RefereeFixture();

    void step();
    void run(relay::Milliseconds duration);
    bool runUntil(const std::function<bool()>& done, relay::Milliseconds limit = 3s);
    relay::Error await(Player& player, bool sent);

    Player& addConnectedPlayer() { return addConnectedPlayerAt(service); }
    Player& addConnectedPlayerAt(LoopbackRelay& process);
    // A relay process that the referees follow too, in the region of this store.
    LoopbackRelay& addProcess(const std::string& store);
    // The room's creator and joiner, seated, and the toss thrown and thrown back.
    /// Without `thrownBack`, the joiner's toss never leaves it: the joiner has paid, and the referee heard
    /// only the creator's.
    void startMatch(int toss = 0, bool thrownBack = true);

    // A stroke straight up the board from the middle of the mover's baseline, in the mover's own frame, as
    // the table stands for the mover.
    Stroke strokeFrom(const std::vector<PlacedDisk>& moversLayout, float aimAngle, float reading) const;
    // Sends it as the board does: turned for the other screen.
    void strike(Player& mover, const Stroke& stroke, int turn);

    // The verdict that the player was given, checked against the referee's key.
    std::optional<verdict::Verdict> verdictOf(const Player& player) const;
    std::size_t refusalsLogged() const;

    const BoardGeometry geometry =
        BoardGeometry{.board = {1080, 1080}, .striker = {76, 76}, .disk = {51, 51}, .pocket = {60, 60}};
    relay::Milliseconds now{0};
    relay::Clock clock = [this] { return now; };
    std::list<LoopbackReferee> referees;
    LoopbackRelay service;
    std::list<LoopbackRelay> otherServices;
    std::list<Player> players;
    Player* creator = nullptr;
    Player* joiner = nullptr;
};
