#include "Match/Board/PieceSprite.h"

#include "carrom/table/BoardGeometry.h"

using namespace engine;

PieceSprite::PieceSprite(std::string_view file, float mass, float restitution, float angularDamping)
    : Sprite(file) {
    setComponent(PhysicsBody::createCircle(BoardGeometry::bodyRadius(size()), mass,
                                           {.restitution = restitution, .friction = 0}));
    body().angularDamping = angularDamping;
}

void PieceSprite::pot() {
    potted = true;
    setVisible(false);
    body().setEnabled(false);
    body().stop();
}

void PieceSprite::putAt(Vec2 point) {
    potted = false;
    setVisible(true);
    setPosition(point);
    body().setEnabled(true);
    body().stop();
}
