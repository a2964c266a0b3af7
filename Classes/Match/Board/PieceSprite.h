#pragma once

#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Sprite.h"

/// What a disc and the striker have in common: a round picture on a round body.
class PieceSprite : public engine::Sprite {
public:
    const engine::PhysicsBody& body() const { return *static_cast<const engine::PhysicsBody*>(component()); }
    engine::PhysicsBody& body() { return *static_cast<engine::PhysicsBody*>(component()); }

    bool isPotted() const { return potted; }
    /// Takes the piece out of play: hidden, still, and in nothing's way.
    void pot();
    /// Stands the piece on the board, in play again if it was potted.
    void putAt(engine::Vec2 point);

protected:
    PieceSprite(std::string_view file, float mass, float restitution, float angularDamping);

private:
    bool potted = false;
};
