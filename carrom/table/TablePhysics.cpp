/*
 * Holds the bodies of a table and tracks which pieces are in play. Bodies are created and added
 * once, in the constructor; potting disables one and putting it back enables it again. pot() and
 * putAt() keep the potted flags and the list of discs in play in step, and the order of that list
 * is the order in which layouts and positions are reported. Damping is set before a stroke, and
 * settle() brings the pieces to rest on the snapping grid after it.
 */
#include "carrom/table/TablePhysics.h"

#include <algorithm>

#include "carrom/table/PiecePhysics.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// The fastest striker covers some 40 units in a step. It must never get past the middle of a cushion.
constexpr float kCushionThickness = 200;
constexpr PhysicsMaterial kCushion{.restitution = 0.5f, .friction = 0};

// A body's tag is its kind of collider, times this, plus its disc id or pocket index.
constexpr int kPerKind = 100;

std::unique_ptr<PhysicsBody> pieceBody(Size picture, float mass, float restitution, float angularDamping) {
    auto body = PhysicsBody::createCircle(BoardGeometry::bodyRadius(picture), mass,
                                          {.restitution = restitution, .friction = 0});
    body->angularDamping = angularDamping;
    return body;
}

int tagOf(Collider::Kind kind, int number = 0) {
    // Disc 7 gets 3 * 100 + 7 = 307 and pocket 2 gets 702. The number must stay below 100, or it
    // would spill into the kind.
    return static_cast<int>(kind) * kPerKind + number;
}

}  // namespace

// The order in which the bodies are added decides the order of the contacts, and with it the outcome.
TablePhysics::TablePhysics(const BoardGeometry& geometry, bool mirroredLayout)
    : measures(geometry),
      cushions(PhysicsBody::createEdgeBox(geometry.playingArea(), kCushionThickness, kCushion)),
      strikerBody(pieceBody(geometry.striker, StrikerPhysics::MASS, StrikerPhysics::RESTITUTION,
                            StrikerPhysics::ANGULAR_DAMPING)),
      physics(geometry.board.centre()) {
    add(*cushions, measures.board.centre(), tagOf(Collider::Kind::Wall));
    const auto mouths = measures.pockets();
    // The index goes into the tag, and pocketOf() reads it back, so it must follow the order of
    // BoardGeometry::pockets().
    for (std::size_t i = 0; i < mouths.size(); ++i) {
        pockets[i] = PhysicsBody::createStaticCircle(measures.pocket.width / 2);
        add(*pockets[i], mouths[i].body, tagOf(Collider::Kind::Pocket, static_cast<int>(i)));
    }

    const std::vector<Vec2> layout =
        mirroredLayout ? measures.mirrored(measures.layoutPoints()) : measures.layoutPoints();
    for (int id = kQueenId; id <= kDiskCount; ++id) {
        disks.push_back(pieceBody(measures.disk, DiskPhysics::MASS, DiskPhysics::RESTITUTION,
                                  DiskPhysics::ANGULAR_DAMPING));
        // Layout points are stored from the queen on, hence the offset. The list of discs in play
        // starts out in order of id.
        add(*disks.back(), layout[id - kQueenId], tagOf(Collider::Kind::Disk, id));
        inPlay.push_back(id);
    }
    add(*strikerBody, measures.baselinePoints(Seat::Lower).front(), tagOf(Collider::Kind::Striker));
}

PhysicsBody& TablePhysics::add(PhysicsBody& body, Vec2 position, int tag) {
    body.tag = tag;
    body.setPosition(position);
    physics.add(body);
    return body;
}

Collider TablePhysics::colliderOf(const PhysicsBody& body) {
    // Undoes tagOf(): 307 / 100 is 3, a disc, and 307 % 100 is 7, its id. Other kinds get a
    // default Piece, so that two colliders of the same kind compare equal.
    const auto kind = static_cast<Collider::Kind>(body.tag / kPerKind);
    return {kind, kind == Collider::Kind::Disk ? pieceWithId(body.tag % kPerKind) : Piece{}};
}

int TablePhysics::pocketOf(const PhysicsBody& body) {
    // Means a pocket only when colliderOf() says that the body is one.
    return body.tag % kPerKind;
}

std::vector<TableHit> TablePhysics::raycastLine(Vec2 from, Vec2 to) const {
    std::vector<TableHit> hits;
    for (const RayHit& hit : physics.rayCast(from, to)) {
        hits.push_back({colliderOf(*hit.body), hit.distance, hit.normal, hit.body->position()});
    }
    return hits;
}

std::vector<Vec2> TablePhysics::diskPositions() const {
    std::vector<Vec2> positions(inPlay.size());
    std::ranges::transform(inPlay, positions.begin(), [this](int id) { return disk(id).position(); });
    return positions;
}

std::vector<PlacedDisk> TablePhysics::layout() const {
    std::vector<PlacedDisk> placed(inPlay.size());
    std::ranges::transform(inPlay, placed.begin(), [this](int id) {
        return PlacedDisk{id, disk(id).position()};
    });
    return placed;
}

void TablePhysics::setLayout(std::span<const PlacedDisk> layout) {
    // Iterates over a copy, because pot() erases from the list.
    for (const int id : std::vector(inPlay)) {
        pot(Collider::ofDisk(id));
    }
    // With the list emptied first, it ends up in the order of `layout`, and discs that `layout`
    // does not name stay off the table. The striker is left alone.
    for (const PlacedDisk& placed : layout) {
        putAt(Collider::ofDisk(placed.id), placed.position);
    }
}

void TablePhysics::pot(Collider piece) {
    potted.at(indexOf(piece)) = true;
    // Harmless for a disc that is already off: nothing is erased. The striker is not in this list
    // and has only its flag.
    if (piece.isDisk()) std::erase(inPlay, piece.disk.id);
    PhysicsBody& body = bodyOf(piece);
    body.setEnabled(false);
    body.stop();
}

void TablePhysics::putAt(Collider piece, Vec2 point) {
    // The check keeps an id from being listed twice when a disc in play is merely moved. A
    // returning disc goes to the end: from 1, 2, 3, potting 2 and putting it back gives 1, 3, 2.
    if (piece.isDisk() && std::ranges::count(inPlay, piece.disk.id) == 0) inPlay.push_back(piece.disk.id);
    potted.at(indexOf(piece)) = false;
    PhysicsBody& body = bodyOf(piece);
    body.setPosition(point);
    body.setEnabled(true);
    body.stop();
}

void TablePhysics::bringTheDiskBack(int id, bool mirroredLayout) {
    // The candidates are the starting places of all the discs, the centre first, and not just the
    // place where this one began.
    const std::vector<Vec2> points =
        mirroredLayout ? measures.mirrored(measures.layoutPoints()) : measures.layoutPoints();
    // The disc must be off the table by now, or its present position would count as an obstacle to
    // itself.
    putAt(Collider::ofDisk(id), measures.placeForDisk(points, diskPositions()));
}

void TablePhysics::setFirstTurnPhysics() {
    log("BoardLayer::setFirstTurnPhysics");
    // Gives 2.2 + 4.0 = 6.2 to the discs and, through the shared helper, to the striker too.
    applyDampingToAllDisksOnBoard(DiskPhysics::LINEAR_DAMPING + DiskPhysics::FIRST_TURN_DAMPING_DELTA);
}

void TablePhysics::setNormalTurnPhysics() {
    log("BoardLayer::setNormalTurnPhysics");
    updateDamping(DiskPhysics::LINEAR_DAMPING, StrikerPhysics::LINEAR_DAMPING);
}

void TablePhysics::enablePowder() {
    updateDamping(DiskPhysics::POWDER_LINEAR_DAMPING, StrikerPhysics::POWDER_LINEAR_DAMPING);
}

// Reaches only the discs in play and the striker. A disc put back later keeps its earlier damping
// until this is called again.
void TablePhysics::applyDamping(Damping damping) {
    switch (damping) {
        case Damping::Break: setFirstTurnPhysics(); break;
        case Damping::Normal: setNormalTurnPhysics(); break;
        case Damping::Powder: enablePowder(); break;
    }
}

void TablePhysics::updateDamping(float diskDamping, float strikerDamping) {
    log("BoardLayer::updateDamping");
    applyDampingToAllDisksOnBoard(diskDamping);
    // Must follow the call above, which also writes the striker's damping. The other way round, a
    // normal turn would leave the striker at 2.2 instead of 3.2.
    strikerBody->linearDamping = strikerDamping;
}

// The striker included.
void TablePhysics::applyDampingToAllDisksOnBoard(float damping) {
    log("BoardLayer::applyDampingToAllDisksOnBoard");
    log("Applying damping value %f to all disks", damping);
    for (const int id : inPlay) {
        disk(id).linearDamping = damping;
    }
    strikerBody->linearDamping = damping;
}

bool TablePhysics::isAtRest() const {
    // Potted discs are not asked, but the striker is, even when it has been potted.
    return strikerBody->atRest && std::ranges::all_of(inPlay, [this](int id) { return disk(id).atRest; });
}

void TablePhysics::settle() {
    const auto halt = [](PhysicsBody& body) {
        // Resting places become multiples of 1/1024, the grid on which mirrored() is meant to work
        // without rounding.
        body.setPosition(BoardGeometry::snapped(body.position()));
        body.stop();
    };
    halt(*strikerBody);
    for (const int id : inPlay) {
        halt(disk(id));
    }
}
