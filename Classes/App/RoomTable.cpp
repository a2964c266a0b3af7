/*
 * Turns the JSON room list into a vector held by a shared RoomTable service and copies a chosen
 * room's terms into the state of the next match. The static methods all read that one vector, in
 * which a room's index doubles as its id.
 */
#include "App/RoomTable.h"

#include <algorithm>
#include <climits>

#include "App/Commons.h"
#include "App/Counters.h"
#include "App/GameData.h"
#include "App/GameType.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "engine/platform/Settings.h"

namespace {

/// Twice the price must still be an int.
constexpr double kMaxPrice = INT_MAX / 2;

}  // namespace

bool Room::isAffordable() const {
    return counters::get(keys::kCoins) >= price;
}

RoomTable::RoomTable() {
    const engine::Array* table = Commons::parseJson("RoomsProperties.json");
    // Reading ends at the first index that yields no object. No row is skipped, so ids and indices
    // stay equal, which find() relies on.
    for (int id = 0; const engine::Dictionary* row = json::objectAt(table, id); ++id) {
        // A price at the upper limit of 1073741823 gives a prize of 2147483646, which still fits;
        // a negative price becomes 0.
        rows.push_back({.id = id,
                        .price = std::clamp(json::doubleField(row, "roomPrice"), 0.0, kMaxPrice),
                        .winningPoints = json::intField(row, "roomWinningPoints"),
                        .losingPoints = json::intField(row, "roomLosingPoints"),
                        .backshotsAllowed = json::intField(row, "roomBackshotsAllowed") == 1});
    }
}

const std::vector<Room>& RoomTable::rooms() {
    return engine::service<RoomTable>().rows;
}

const Room* RoomTable::find(int id) {
    // The range check comes first because operator[] does none.
    return id >= 0 && id < std::ssize(rooms()) ? &rooms()[id] : nullptr;
}

void RoomTable::choose(const Room& room) {
    GameData* match = GameData::getinstance();
    match->winningPoints = room.winningPoints;
    match->losingPoints = room.losingPoints;
    match->setBackshotsAllowed(room.backshotsAllowed);

    storeGameType(GameType::Online);
    engine::settings().setInt(keys::kRoomId, room.id);
    engine::settings().setInt(keys::kRoomEntryFee, room.entryFee());
}
