#pragma once

#include "Match/Board/PieceSprite.h"
#include "carrom/table/Collider.h"
#include "carrom/table/PiecePhysics.h"

class Striker : public PieceSprite, public StrikerPhysics {
public:
    Striker(std::string_view file, engine::PhysicsBody& body) : PieceSprite(file, body) {
        setTag(TAG_STRIKER);
    }

    /// Translucent: it cannot be put down where it is.
    void setFaint(bool faint) { setOpacity(faint ? kFaintOpacity : 255); }

    static constexpr int kFaintOpacity = 100;

    /// 1 while the striker is being placed, and passes through the discs; otherwise 0.
    float placingFactor = 0;
};
