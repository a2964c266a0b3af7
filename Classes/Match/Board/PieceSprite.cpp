/*
 * Ties a sprite to its physics body and hides it while the piece is potted.
 */
#include "Match/Board/PieceSprite.h"

using namespace engine;

PieceSprite::PieceSprite(std::string_view file, PhysicsBody& body) : Sprite(file) {
    setPosition(body.position());
    setComponent(make<BodyLink>(body));
}

void PieceSprite::showPotted(bool value) {
    potted = value;
    setVisible(!value);
    followBody();
}
