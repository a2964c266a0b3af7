/*
 * Shows the bodies of `TablePhysics` as sprites on the board. Changes go to the physics first, and
 * the pictures are then brought into line: by `followBody` after motion, by `showDisks` after
 * discs leave or return. `disks` holds every disc for the life of the table, while `inPlay` is
 * rebuilt from the physics and holds only those still on it.
 */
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

// Members are initialised in their declared order, and each needs the one before: the board's size
// goes into `measures`, and `measures` into the physics.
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
    // Stays in place but unseen until `showPotted` fades it in.
    marker->setOpacity(0);
}

void Table::addStrikerAndDisks(const std::string& strikerImage) {
    addStrikerAtPosition(strikerImage);
    // `disk()` finds a disc at index id - 1, so the discs must be added in rising order of id
    // without a gap.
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

// Changes pictures only: `measures` keeps the size of the striker picture that the constructor
// loaded.
void Table::setStrikerImage(const std::string& strikerImage) {
    strikerPiece->setTexture(strikerImage);
    ghost->setTexture(strikerImage);
    magnified->setTexture(bigPictureOf(strikerImage));
}

// The body moves first, because `showPotted` then puts the picture where the body stands.
void Table::putStrikerAt(Vec2 point) {
    bodies->putAt(Collider{Collider::Kind::Striker}, point);
    strikerPiece->showPotted(false);
}

std::vector<Vec2> Table::diskPositions() const {
    return bodies->diskPositions();
}

std::vector<Table::PlacedDisk> Table::layout() const {
    return bodies->layout();
}

void Table::setLayout(std::span<const PlacedDisk> layout) {
    bodies->setLayout(layout);
    showDisks();
}

// A potted striker is only hidden; the pocket's marker blinks for discs alone.
void Table::showPotted(Collider piece, int pocket) {
    if (!piece.isDisk()) return strikerPiece->showPotted(true);
    showDisks();

    Node* marker = board->childByName(markerNameOf(measures.pockets().at(pocket).name));
    // A second disc in the same pocket restarts the blinking instead of running two fades at once.
    // It lasts 3 × (0.5 + 0.5) = 3 seconds.
    marker->stopAllActions();
    marker->runAction(
        act::repeat(act::sequence(act::fadeIn(kBlinkSeconds), act::fadeOut(kBlinkSeconds)), kBlinks));
}

// Goes through all of `disks`, not `inPlay`, so that a disc put back on the table shows again. The
// refill takes the physics' order, and a span from `pieces()` should not be kept across this call.
void Table::showDisks() {
    for (Disk* piece : disks) {
        piece->showPotted(bodies->isPotted(Collider::ofDisk(piece->diskId)));
    }
    inPlay.clear();
    for (const int id : bodies->pieces()) {
        inPlay.push_back(&disk(id));
    }
}

void Table::setFirstTurnPhysics() {
    bodies->setFirstTurnPhysics();
}

void Table::setNormalTurnPhysics() {
    bodies->setNormalTurnPhysics();
}

void Table::enablePowder() {
    bodies->enablePowder();
}

void Table::step(float seconds, int count) {
    for (int i = 0; i < count; ++i) {
        bodies->step(seconds);
    }
    strikerPiece->followBody();
    for (Disk* piece : disks) {
        piece->followBody();
    }
}

bool Table::isAtRest() const {
    return bodies->isAtRest();
}

// Settling can shift the bodies, so the pictures must follow once more.
void Table::settle() {
    bodies->settle();
    strikerPiece->followBody();
    for (Disk* piece : inPlay) {
        piece->followBody();
    }
}

bool Table::isSolid(Collider collider) const {
    if (collider.isWall()) return true;
    if (collider.isPocket()) return false;
    // Visibility decides, so a striker hidden for any reason, potted or not, stops nothing. The
    // cast gives both branches a common type, as `Disk` and `Striker` share only bases.
    return (collider.isDisk() ? static_cast<const PieceSprite&>(disk(collider.disk.id)) : *strikerPiece)
        .isVisible();
}

std::vector<TableHit> Table::raycastLine(Vec2 from, Vec2 to) const {
    return bodies->raycastLine(from, to);
}
