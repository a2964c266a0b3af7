#pragma once

#include <array>
#include <memory>
#include <vector>

#include "carrom/aim/AimPredictor.h"
#include "carrom/table/BoardGeometry.h"
#include "carrom/table/Collider.h"
#include "engine/physics/PhysicsWorld.h"

/// The table as bodies of one world: its cushions, its four pockets, the nineteen discs and the striker, in
/// the board's own space, whose middle is the world's origin. The pieces start as laid out for the break. It
/// knows nothing of turns or rules, and nothing of how the table looks.
class TablePhysics {
public:
    using Vec2 = engine::Vec2;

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

    void step(float seconds) { physics.step(seconds); }
    /// Nearest first.
    std::vector<TableHit> raycastLine(Vec2 from, Vec2 to) const;

private:
    engine::PhysicsBody& add(engine::PhysicsBody& body, Vec2 position, int tag);

    BoardGeometry measures;
    // Declared before the world, which lets go of them when it ends.
    std::unique_ptr<engine::PhysicsBody> cushions;
    std::array<std::unique_ptr<engine::PhysicsBody>, 4> pockets;
    std::vector<std::unique_ptr<engine::PhysicsBody>> disks;
    std::unique_ptr<engine::PhysicsBody> strikerBody;
    engine::PhysicsWorld physics;
};
