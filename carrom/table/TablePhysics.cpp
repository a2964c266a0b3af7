#include "carrom/table/TablePhysics.h"

#include "carrom/table/PiecePhysics.h"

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
    for (std::size_t i = 0; i < mouths.size(); ++i) {
        pockets[i] = PhysicsBody::createStaticCircle(measures.pocket.width / 2);
        add(*pockets[i], mouths[i].body, tagOf(Collider::Kind::Pocket, static_cast<int>(i)));
    }

    const std::vector<Vec2> layout =
        mirroredLayout ? measures.mirrored(measures.layoutPoints()) : measures.layoutPoints();
    for (int id = kQueenId; id <= kDiskCount; ++id) {
        disks.push_back(pieceBody(measures.disk, DiskPhysics::MASS, DiskPhysics::RESTITUTION,
                                  DiskPhysics::ANGULAR_DAMPING));
        add(*disks.back(), layout[id - kQueenId], tagOf(Collider::Kind::Disk, id));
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
    const auto kind = static_cast<Collider::Kind>(body.tag / kPerKind);
    return {kind, kind == Collider::Kind::Disk ? pieceWithId(body.tag % kPerKind) : Piece{}};
}

int TablePhysics::pocketOf(const PhysicsBody& body) {
    return body.tag % kPerKind;
}

std::vector<TableHit> TablePhysics::raycastLine(Vec2 from, Vec2 to) const {
    std::vector<TableHit> hits;
    for (const RayHit& hit : physics.rayCast(from, to)) {
        hits.push_back({colliderOf(*hit.body), hit.distance, hit.normal, hit.body->position()});
    }
    return hits;
}
