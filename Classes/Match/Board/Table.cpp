#include "Match/Board/Table.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/TextureCache.h"

using namespace engine;

namespace {

constexpr std::string_view kPocketPicture = "right_top.png";

constexpr float kBlinkSeconds = 0.5f;
constexpr int kBlinks = 3;

std::string markerNameOf(std::string_view pocketName) {
    return std::string(pocketName) + "_marker";
}

std::string bigPictureOf(const std::string& strikerImage) {
    return "big_" + strikerImage;
}

}  // namespace

Table::Table(Node& parent, const Look& look, bool mirroredLayout)
    : board(parent.add(Sprite::create(look.board), parent.centre())),
      measures{.board = board->size(),
               .striker = textures().load(look.strikerImage)->size(),
               .disk = textures().load(Disk::pictureOf(DiskType::Black))->size(),
               .pocket = textures().load(kPocketPicture)->size()},
      bodies(std::make_unique<TablePhysics>(measures, mirroredLayout)) {
    board->setTag(TAG_BOARD);
    board->add(Sprite::create(look.roomLogo), board->centre());
    for (const BoardGeometry::Pocket& pocket : measures.pockets()) {
        addPocketsAtPosition(pocket);
    }
    addStrikerAndDisks(look.strikerImage);
}

void Table::addPocketsAtPosition(const BoardGeometry::Pocket& pocket) {
    Sprite* marker = board->add(Sprite::create("shnningPocket.png"), pocket.hole);
    marker->setName(markerNameOf(pocket.name));
    marker->setOpacity(0);
}

void Table::addStrikerAndDisks(const std::string& strikerImage) {
    addStrikerAtPosition(strikerImage);
    for (int id = kQueenId; id <= kDiskCount; ++id) {
        addNewDiskAtPosition(pieceWithId(id));
    }
}

void Table::addStrikerAtPosition(const std::string& strikerImage) {
    PhysicsBody& body = bodies->striker();
    const Vec2 position = body.position();
    strikerPiece = board->add(make<Striker>(strikerImage, body), position, kStriker);
    ghost = board->add(Sprite::create(strikerImage), position, kStriker);
    ghost->setVisible(false);
    magnified = board->add(Sprite::create(bigPictureOf(strikerImage)), position, kBigStriker);
    magnified->setOpacity(Striker::kFaintOpacity);
    magnified->setVisible(false);
}

void Table::addNewDiskAtPosition(Piece piece) {
    PhysicsBody& body = bodies->disk(piece.id);
    disks.push_back(board->add(make<Disk>(piece, body), body.position(), kDisks));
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

void Table::potDisk(Disk& disk, int pocket) {
    disk.pot();
    std::erase(inPlay, &disk);

    Node* marker = board->childByName(markerNameOf(measures.pockets().at(pocket).name));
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

void Table::step(float seconds) {
    bodies->step(seconds);
    strikerPiece->followBody();
    for (Disk* piece : disks) {
        piece->followBody();
    }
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

PieceSprite& Table::pieceOf(Collider collider) {
    if (collider.isDisk()) return disk(collider.disk.id);
    return *strikerPiece;
}

bool Table::isSolid(Collider collider) const {
    if (collider.isWall()) return true;
    if (collider.isPocket()) return false;
    return (collider.isDisk() ? static_cast<const PieceSprite&>(disk(collider.disk.id)) : *strikerPiece)
        .isVisible();
}

// The aim has always been worked out with the rays rounded through the screen's space, where the board lies
// off the origin. Rounded so still, it is the same aim to the last bit.
std::vector<TableHit> Table::raycastLine(Vec2 from, Vec2 to) const {
    const Vec2 corner = board->position() - board->centre();
    return bodies->raycastLine((corner + from) - corner, (corner + to) - corner);
}
