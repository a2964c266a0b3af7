#include "Match/Board/PieceSprite.h"

using namespace engine;

PieceSprite::PieceSprite(std::string_view file, PhysicsBody& body) : Sprite(file) {
    setPosition(body.position());
    setComponent(make<BodyLink>(body));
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
