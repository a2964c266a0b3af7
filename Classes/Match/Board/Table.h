#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Match/Board/Disk.h"
#include "Match/Board/Striker.h"
#include "carrom/aim/AimPredictor.h"
#include "carrom/table/BoardGeometry.h"
#include "carrom/table/TablePhysics.h"

/// The board with its cushions, pockets and pieces, as the player sees it: the pictures follow the bodies of
/// the table's physics. It knows nothing of turns or rules.
class Table {
public:
    /// Z-orders on the board sprite.
    enum Depth {
        kLines = 4,
        kMarkers = 5,
        kDisks = 6,
        kStriker = 10,
        kTexts = 10,
        kBigStriker = 11,
        kEffects = 20
    };

    struct Look {
        std::string board;
        std::string roomLogo;
        std::string strikerImage;
    };

    using PlacedDisk = ::PlacedDisk;

    /// Adds the board to the middle of `parent`, with the discs laid out for the break.
    Table(engine::Node& parent, const Look& look, bool mirroredLayout);

    // A const table gives only const pieces, so that whoever reads the board cannot move them.

    const BoardGeometry& geometry() const { return measures; }
    const engine::Sprite& boardSprite() const { return *board; }
    engine::Sprite& boardSprite() { return *board; }
    const Striker& striker() const { return *strikerPiece; }
    Striker& striker() { return *strikerPiece; }
    /// Stands in for the striker while the computer opponent tries places with the real one.
    const engine::Sprite& ghostStriker() const { return *ghost; }
    engine::Sprite& ghostStriker() { return *ghost; }
    /// Shows around the finger that places the striker.
    const engine::Sprite& bigStriker() const { return *magnified; }
    engine::Sprite& bigStriker() { return *magnified; }
    void setStrikerImage(const std::string& strikerImage);
    /// Stands the striker on the board, in play again if it was potted.
    void putStrikerAt(engine::Vec2 point);

    // --- Discs ---

    /// The discs in play. One that is put back goes to the end.
    std::span<const Disk* const> pieces() const { return inPlay; }
    /// Any of the nineteen, potted or not.
    const Disk& disk(int id) const { return *disks.at(id - 1); }
    Disk& disk(int id) { return *disks.at(id - 1); }
    std::vector<engine::Vec2> diskPositions() const;

    std::vector<PlacedDisk> layout() const;
    /// Leaves exactly these discs in play, in this order.
    void setLayout(std::span<const PlacedDisk> layout);

    /// Shows a piece that the physics has taken off the table into `pocket`, an index of
    /// BoardGeometry::pockets().
    void showPotted(Collider piece, int pocket);
    /// Shows the discs as the physics has them, after it has changed them.
    void showDisks();

    // --- Motion ---

    void setFirstTurnPhysics();
    void setNormalTurnPhysics();
    void enablePowder();

    /// Moves the pieces on by `count` steps of the physics. Their pictures follow once, after the last: only
    /// that one is drawn.
    void step(float seconds, int count = 1);
    const TablePhysics& physics() const { return *bodies; }
    TablePhysics& physics() { return *bodies; }

    bool isAtRest() const;
    /// Halts every piece in play on a point that a mirrored table can take exactly.
    void settle();

    /// Whether it stops what runs into it: a cushion or a piece in play, but never a pocket.
    bool isSolid(Collider collider) const;
    /// Nearest first.
    std::vector<TableHit> raycastLine(engine::Vec2 from, engine::Vec2 to) const;

private:
    void addPocketsAtPosition(const BoardGeometry::Pocket& pocket);
    void addStrikerAndDisks(const std::string& strikerImage);
    void addStrikerAtPosition(const std::string& strikerImage);
    void addNewDiskAtPosition(Piece piece);

    engine::Sprite* board;
    BoardGeometry measures;
    std::unique_ptr<TablePhysics> bodies;
    Striker* strikerPiece = nullptr;
    engine::Sprite* ghost = nullptr;
    engine::Sprite* magnified = nullptr;
    std::vector<Disk*> disks;
    std::vector<Disk*> inPlay;
};
