#pragma once

#include <string>

#include "engine/core/Lifetime.h"
#include "tests/driver/TestRelay.h"
#include "tools/src/soak/Dice.h"

class BoardLayer;

/// The player at the other end of the relay: usually there, honest, and apt to quit or vanish. It keeps no
/// board of its own, and reports what it sees on the game's.
class Rival {
public:
    Rival(Driver& game, TestRelay& network, std::string objectId, std::uint32_t seed);

    /// Joins a search that the game has begun, or now and then lets the computer have it. Steps the game.
    void answerSearch();
    const std::string& objectId() const { return id; }

private:
    void update();
    void hear(const RecordingClient::Event& event);
    void play(const BoardLayer& board);
    void confirmTurn(const BoardLayer& board, const relay::Table& report);
    void send(EventCode code, const BoardLayer& board, relay::Table content);

    Driver& game;
    ScriptedPeer& peer;
    std::string id;
    soak::Dice dice;
    bool searchAnswered = false;
    engine::Lifetime lifetime;
};
