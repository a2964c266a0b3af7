#pragma once

#include <vector>

/// The terms of an online match.
struct Room {
    /// The room's place in the table, from 0.
    int id = 0;
    /// The entry fee in coins; the prize is twice as much.
    double price = 0;
    /// Experience points.
    int winningPoints = 0;
    int losingPoints = 0;
    bool backshotsAllowed = false;

    int entryFee() const { return static_cast<int>(price); }
    int prize() const { return static_cast<int>(2 * price); }
    /// Whether the player's coins cover the fee.
    bool isAffordable() const;
};

/// The rooms of "RoomsProperties.json".
class RoomTable {
public:
    static const std::vector<Room>& rooms();
    /// Null when the id names no room.
    static const Room* find(int id);
    /// Sets the next match up as an online one in this room, in GameData and the settings.
    static void choose(const Room& room);

    RoomTable();

private:
    std::vector<Room> rows;
};
