#pragma once

#include "Match/Board/BodyLink.h"
#include "engine/scene/Sprite.h"

/// What a disc and the striker have in common: a round picture over a round body of the table.
class PieceSprite : public engine::Sprite {
public:
    const engine::PhysicsBody& body() const { return link().body(); }
    engine::PhysicsBody& body() { return link().body(); }
    /// Puts the picture where the body has gone.
    void followBody() { link().follow(); }

    bool isPotted() const { return potted; }
    /// Shows the piece as the table's physics has it: hidden while potted, else where its body stands.
    void showPotted(bool value);

protected:
    PieceSprite(std::string_view file, engine::PhysicsBody& body);

private:
    BodyLink& link() const { return *static_cast<BodyLink*>(component()); }

    bool potted = false;
};
