#include "Match/Board/Table.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/TextureCache.h"

using namespace engine;

namespace {

// The fastest striker covers some 40 units in a step. It must never get past the middle of a cushion.
constexpr float kCushionThickness = 200;
constexpr PhysicsMaterial kCushion{.restitution = 0.5f, .friction = 0};

constexpr float kBlinkSeconds = 0.5f;
constexpr int kBlinks = 3;

std::string markerNameOf(std::string_view pocketName) {
    return std::string(pocketName) + "_marker";
}

std::string bigPictureOf(const std::string& strikerImage) {
    return "big_" + strikerImage;
}

}  // namespace

Table::Table(Node& parent, PhysicsWorld& world, const Look& look, bool mirroredLayout)
    : world(world), board(parent.add(Sprite::create(look.board), parent.centre())) {
    measures = {.board = board->size(),
                .striker = textures().load(look.strikerImage)->size(),
                .disk = textures().load(Disk::pictureOf(DiskType::Black))->size()};

    board->setTag(TAG_BOARD);
    board->setComponent(PhysicsBody::createEdgeBox(measures.playingArea(), kCushionThickness, kCushion));
    board->add(Sprite::create(look.roomLogo), board->centre());
    for (const BoardGeometry::Pocket& pocket : measures.pockets()) {
        addPocketsAtPosition(pocket);
    }
    addStrikerAndDisks(look.strikerImage, mirroredLayout);
}

void Table::addPocketsAtPosition(const BoardGeometry::Pocket& pocket) {
    Sprite* mouth = board->add(Sprite::create("right_top.png"), pocket.body);
    mouth->setTag(TAG_POCKET);
    mouth->setName(std::string(pocket.name));
    mouth->setVisible(false);
    mouth->setComponent(PhysicsBody::createStaticCircle(mouth->width() / 2));

    Sprite* marker = board->add(Sprite::create("shnningPocket.png"), pocket.hole);
    marker->setName(markerNameOf(pocket.name));
    marker->setOpacity(0);
}

void Table::addStrikerAndDisks(const std::string& strikerImage, bool mirroredLayout) {
    addStrikerAtPosition(strikerImage, measures.baselinePoints(Seat::Lower).front());
    int id = kQueenId;
    for (const Vec2 point : layoutPoints(mirroredLayout)) {
        addNewDiskAtPosition(point, pieceWithId(id++));
    }
}

void Table::addStrikerAtPosition(const std::string& strikerImage, Vec2 position) {
    strikerPiece = board->add(make<Striker>(strikerImage), position, kStriker);
    ghost = board->add(Sprite::create(strikerImage), position, kStriker);
    ghost->setVisible(false);
    magnified = board->add(Sprite::create(bigPictureOf(strikerImage)), position, kBigStriker);
    magnified->setOpacity(Striker::kFaintOpacity);
    magnified->setVisible(false);
}

void Table::addNewDiskAtPosition(Vec2 position, Piece piece) {
    disks.push_back(board->add(make<Disk>(piece), position, kDisks));
    inPlay.push_back(disks.back());
}

std::vector<Vec2> Table::layoutPoints(bool mirrored) const {
    return mirrored ? measures.mirrored(measures.layoutPoints()) : measures.layoutPoints();
}

void Table::setStrikerImage(const std::string& strikerImage) {
    strikerPiece->setTexture(strikerImage);
    ghost->setTexture(strikerImage);
    magnified->setTexture(bigPictureOf(strikerImage));
}

std::vector<Vec2> Table::diskPositions() const {
    std::vector<Vec2> positions(inPlay.size());
    std::ranges::transform(inPlay, positions.begin(), &Disk::position);
    return positions;
}

std::vector<Table::PlacedDisk> Table::layout() const {
    std::vector<PlacedDisk> placed(inPlay.size());
    std::ranges::transform(inPlay, placed.begin(), [](const Disk* piece) {
        return PlacedDisk{piece->diskId, piece->position()};
    });
    return placed;
}

void Table::setLayout(std::span<const PlacedDisk> layout) {
    std::ranges::for_each(std::exchange(inPlay, {}), &Disk::pot);
    for (const PlacedDisk& placed : layout) {
        inPlay.push_back(&disk(placed.id));
        inPlay.back()->putAt(placed.position);
    }
}

void Table::potDisk(Disk& disk, const Node& pocket) {
    disk.pot();
    std::erase(inPlay, &disk);

    Node* marker = board->childByName(markerNameOf(pocket.name()));
    marker->stopAllActions();
    marker->runAction(
        act::repeat(act::sequence(act::fadeIn(kBlinkSeconds), act::fadeOut(kBlinkSeconds)), kBlinks));
}

void Table::bringTheDiskBack(Disk& disk, bool mirroredLayout) {
    disk.putAt(measures.placeForDisk(layoutPoints(mirroredLayout), diskPositions()));
    inPlay.push_back(&disk);
}

void Table::setFirstTurnPhysics() {
    log("BoardLayer::setFirstTurnPhysics");
    applyDampingToAllDisksOnBoard(Disk::LINEAR_DAMPING + Disk::FIRST_TURN_DAMPING_DELTA);
}

void Table::setNormalTurnPhysics() {
    log("BoardLayer::setNormalTurnPhysics");
    updateDamping(Disk::LINEAR_DAMPING, Striker::LINEAR_DAMPING);
}

void Table::enablePowder() {
    updateDamping(Disk::POWDER_LINEAR_DAMPING, Striker::POWDER_LINEAR_DAMPING);
}

void Table::updateDamping(float diskDamping, float strikerDamping) {
    log("BoardLayer::updateDamping");
    applyDampingToAllDisksOnBoard(diskDamping);
    strikerPiece->body().linearDamping = strikerDamping;
}

// The striker included.
void Table::applyDampingToAllDisksOnBoard(float damping) {
    log("BoardLayer::applyDampingToAllDisksOnBoard");
    log("Applying damping value %f to all disks", damping);
    for (Disk* piece : inPlay) {
        piece->body().linearDamping = damping;
    }
    strikerPiece->body().linearDamping = damping;
}

bool Table::isAtRest() const {
    return strikerPiece->body().atRest &&
           std::ranges::all_of(inPlay, [](const Disk* piece) { return piece->body().atRest; });
}

void Table::settle() {
    const auto halt = [](PieceSprite* piece) {
        piece->setPosition(BoardGeometry::snapped(piece->position()));
        piece->body().stop();
    };
    halt(strikerPiece);
    std::ranges::for_each(inPlay, halt);
}

Collider Table::colliderOf(const Node& node) {
    const auto kind = static_cast<Collider::Kind>(node.tag());
    return {kind, kind == Collider::Kind::Disk ? static_cast<const Disk&>(node).piece() : Piece{}};
}

PieceSprite& Table::pieceOf(Collider collider) {
    if (collider.isDisk()) return disk(collider.disk.id);
    return *strikerPiece;
}

std::vector<TableHit> Table::raycastLine(Vec2 from, Vec2 to) const {
    const Vec2 corner = board->position() - board->centre();
    std::vector<TableHit> hits;
    for (const RayHit& hit : world.rayCast(corner + from, corner + to)) {
        hits.push_back({colliderOf(*hit.node), hit.distance, hit.normal, hit.node->position()});
    }
    return hits;
}
