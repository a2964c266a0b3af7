/*
 * Carries the outcome of a stroke from the table it was played on to another record of the same
 * match. of() takes it down, canFollow() tests it against the discs before the stroke, and the two
 * applyTo() bring discs and turns up to date. Positions carry no ids and are matched by order
 * alone, so canFollow() must hold before either applyTo() is used.
 */
#include "carrom/rules/TurnResult.h"

#include <algorithm>

#include "carrom/rules/Rules.h"

using namespace engine;

TurnResult TurnResult::of(const TablePhysics& table, const Player& mover) {
    TurnResult result{
        .positions = table.diskPositions(), .foul = mover.fouls.code, .strokeVoid = mover.fouls.strokeVoid};
    // The order is kept because the first coloured disc decides the colours when applyTo() credits
    // them again.
    for (const Piece piece : mover.pottedThisTurn) {
        result.potted.push_back(piece.id);
    }
    return result;
}

bool TurnResult::canFollow(std::span<const PlacedDisk> start, const BoardGeometry& geometry) const {
    const auto droppedOnce = [&](int id) {
        return std::ranges::count(potted, id) == 1 && std::ranges::count(start, id, &PlacedDisk::id) == 1;
    };
    return isKnownFoul(foul) && potted.size() + positions.size() == start.size() &&
           std::ranges::all_of(potted, droppedOnce) &&
           std::ranges::all_of(positions, [&](Vec2 point) { return geometry.isOnBoard(point); });
}

std::vector<PlacedDisk> TurnResult::applyTo(std::vector<PlacedDisk> start) const {
    // Erasing keeps the order of the rest: with discs 1, 2, 3 and 2 potted, the first position
    // goes to disc 1 and the second to disc 3.
    std::erase_if(start, [this](const PlacedDisk& disk) { return std::ranges::count(potted, disk.id); });
    for (std::size_t i = 0; i < start.size(); ++i) {
        start[i].position = positions[i];
    }
    return start;
}

Turns TurnResult::applyTo(Turns start) const {
    Player& mover = start.currentPlayer();
    for (const int id : potted) {
        Rules::diskPotted(mover, start.otherPlayer(), pieceWithId(id));
    }
    // The foul is set first, because it can void the cover of the queen, and last, because it is final. A
    // code of 1 or 6 says by itself that the stroke was void.
    const bool voided = strokeVoid || foul == Foul::WrongFirstContact || foul == Foul::StrikerPotted;
    mover.fouls = {.code = foul, .strokeVoid = voided};
    Rules::correctDiskArePotted(mover, mover.pottedThisTurn);
    // correctDiskArePotted() may have set a code of its own.
    mover.fouls.code = foul;
    return start;
}
