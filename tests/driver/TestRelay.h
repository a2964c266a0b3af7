#pragma once

#include <list>
#include <optional>

#include "NetworkLogic/EventCodes.h"
#include "engine/core/Lifetime.h"
#include "tests/rig/LoopbackReferee.h"
#include "tests/rig/LoopbackRelay.h"
#include "tests/rig/RecordingClient.h"

class Driver;

/// The other device: the real client library, moved by the test. An operation that needs the relay's answer
/// steps the game until it has come, and tells whether it succeeded.
class ScriptedPeer : public RecordingClient {
public:
    ScriptedPeer(Driver& game, Cable& cable, relay::Clock clock);

    /// Waits in a listed room, as a player of that level whose search found nobody.
    bool host(int roomId, int level = 1);
    /// Joins a listed room of that table, whatever its level.
    bool search(int roomId);
    /// Joins or creates the room of a challenge.
    bool join(const std::string& roomName);
    /// Connects again and takes the last seat back. It does not send kPlayerRejoined.
    bool rejoin();
    bool leave();
    /// Asks after the last seat from outside any room, as a game that has closed its board does. The answer,
    /// with what the room kept in `lookedUp`.
    std::optional<relay::Error> lookUp();

    void send(EventCode code, const relay::Table& content = {}, bool keep = false);
    std::vector<relay::Table> received(EventCode code) const;

    Cable& cable;

private:
    bool await(bool requested);
    bool ensureConnected();
    bool awaitSeat(bool requested);

    Driver& game;
    std::string lastRoom;
    int lastPlayerNr = 0;
};

/// The real relay server on a free port, with the game pointed at it, and the real referee that follows its
/// rooms. Both run on the driver's clock.
class TestRelay {
public:
    explicit TestRelay(Driver& game, relay::ServerConfig serverConfig = {});
    ~TestRelay();

    /// The game's line to the relay.
    Cable& cable() { return gameCable; }
    relay::Server& server() { return service.server(); }
    LoopbackReferee& referee() { return judge; }
    void restartServer() { service.restart(); }
    /// As if the process were killed: its rooms and their connections are gone.
    void stopServer() { service.stop(); }

    /// The next match that the referee sees begin starts from this position instead of the break; the test
    /// lays it out on the game's board too.
    void beginNextMatchAt(referee::RoomReferee::Opening opening) { nextOpening = std::move(opening); }

    ScriptedPeer& addPlayer();
    /// Seats the game, as player 1 or 2, and a new scripted player in a listed room, without any screen.
    /// Null when that fails.
    ScriptedPeer* seatWithGame(int gamePlayerNr, int roomId = 0);

private:
    relay::Clock clock() const;

    Driver& game;
    std::optional<referee::RoomReferee::Opening> nextOpening;
    LoopbackReferee judge;
    LoopbackRelay service;
    Cable& gameCable;
    std::string previousAddress;
    std::list<ScriptedPeer> players;
    engine::Lifetime lifetime;
};
