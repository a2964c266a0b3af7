#pragma once

#include "carrom/rules/Player.h"

/// Where a side sits on this device: the local player is always the lower one.
enum class Seat { Lower, Upper };

/// The two sides, and whose turn it is. Online, side 1 is the room's creator on both devices.
struct Turns {
    Player playerOne;
    Player playerTwo;
    int currentSide = 1;
    int localSide = 1;

    static constexpr int otherSide(int side) { return 3 - side; }

    Player& player(int side) { return side == 1 ? playerOne : playerTwo; }
    const Player& player(int side) const { return side == 1 ? playerOne : playerTwo; }
    Player& currentPlayer() { return player(currentSide); }
    const Player& currentPlayer() const { return player(currentSide); }
    Player& otherPlayer() { return player(otherSide(currentSide)); }
    const Player& otherPlayer() const { return player(otherSide(currentSide)); }
    const Player& localPlayer() const { return player(localSide); }
    const Player& opponent() const { return player(otherSide(localSide)); }

    bool isLocalPlayerTurn() const { return currentSide == localSide; }
    Seat moverSeat() const { return isLocalPlayerTurn() ? Seat::Lower : Seat::Upper; }

    /// Forgets what lasts for one stroke.
    void resetPlayers() {
        for (Player* side : {&playerOne, &playerTwo}) {
            side->fouls = {};
            side->pottedThisTurn.clear();
            side->bullseyeActive = false;
        }
    }
};
