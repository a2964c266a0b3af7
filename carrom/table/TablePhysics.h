#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "carrom/aim/AimPredictor.h"
#include "carrom/table/BoardGeometry.h"
#include "carrom/table/Collider.h"
#include "carrom/table/PiecePhysics.h"
#include "carrom/table/PlacedDisk.h"
#include "engine/physics/PhysicsWorld.h"

/// The table as bodies of one world: its cushions, its four pockets, the nineteen discs and the striker, in
/// the board's own space, whose middle is the world's origin. The pieces start as laid out for the break. It
/// knows nothing of turns or rules, and nothing of how the table looks.
class TablePhysics {
public:
    using Vec2 = engine::Vec2;

    /// The length of every step, on every device.
    static constexpr float kStep = 1.0f / 280;

    TablePhysics(const BoardGeometry& geometry, bool mirroredLayout);

    const BoardGeometry& geometry() const { return measures; }
    engine::PhysicsWorld& world() { return physics; }

    const engine::PhysicsBody& striker() const { return *strikerBody; }
    engine::PhysicsBody& striker() { return *strikerBody; }
    /// Any of the nineteen, potted or not.
    const engine::PhysicsBody& disk(int id) const { return *disks.at(id - 1); }
    engine::PhysicsBody& disk(int id) { return *disks.at(id - 1); }
    engine::PhysicsBody& bodyOf(Collider piece) { return piece.isDisk() ? disk(piece.disk.id) : striker(); }

    /// What a body of this table is. A pocket is told apart by its index in BoardGeometry::pockets().
    static Collider colliderOf(const engine::PhysicsBody& body);
    static int pocketOf(const engine::PhysicsBody& body);

    // --- The pieces in play ---

    /// The discs in play, by id. One that is put back goes to the end.
    std::span<const int> pieces() const { return inPlay; }
    bool isPotted(Collider piece) const { return potted.at(indexOf(piece)); }
    std::vector<Vec2> diskPositions() const;
    std::vector<PlacedDisk> layout() const;
    /// Leaves exactly these discs in play, in this order.
    void setLayout(std::span<const PlacedDisk> layout);
    /// Takes the piece out of play: still, and in nothing's way.
    void pot(Collider piece);
    /// Stands the piece still on the board, in play again if it was potted.
    void putAt(Collider piece, Vec2 point);
    /// Puts the disc back on the first free point of the starting layout.
    void bringTheDiskBack(int id, bool mirroredLayout);

    // --- Motion ---

    void setFirstTurnPhysics();
    void setNormalTurnPhysics();
    void enablePowder();
    void applyDamping(Damping damping);

    void step(float seconds) { physics.step(seconds); }
    bool isAtRest() const;
    /// Halts every piece in play on a point that a mirrored table can take exactly.
    void settle();
    /// Nearest first.
    std::vector<TableHit> raycastLine(Vec2 from, Vec2 to) const;

private:
    // The striker is 0, a disc its id.
    static std::size_t indexOf(Collider piece) { return piece.isDisk() ? piece.disk.id : 0; }
    void updateDamping(float diskDamping, float strikerDamping);
    void applyDampingToAllDisksOnBoard(float damping);

    engine::PhysicsBody& add(engine::PhysicsBody& body, Vec2 position, int tag);

    BoardGeometry measures;
    // Declared before the world, which lets go of them when it ends.
    std::unique_ptr<engine::PhysicsBody> cushions;
    std::array<std::unique_ptr<engine::PhysicsBody>, 4> pockets;
    std::vector<std::unique_ptr<engine::PhysicsBody>> disks;
    std::unique_ptr<engine::PhysicsBody> strikerBody;
    std::vector<int> inPlay;
    std::array<bool, kDiskCount + 1> potted{};
    engine::PhysicsWorld physics;
};
