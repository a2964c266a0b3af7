#pragma once

#include "Match/Board/PieceSprite.h"
#include "carrom/table/Collider.h"

class Striker : public PieceSprite {
public:
    static constexpr float LINEAR_DAMPING = 3.2f;
    static constexpr float POWDER_LINEAR_DAMPING = 2.2f;
    static constexpr float ANGULAR_DAMPING = 0.01f;
    static constexpr float MASS = 3.0f;
    static constexpr float RESTITUTION = 1.1f;
    static constexpr float DEFAULT_POWER = 11.0f;

    explicit Striker(std::string_view file) : PieceSprite(file, MASS, RESTITUTION, ANGULAR_DAMPING) {
        setTag(TAG_STRIKER);
    }

    /// Translucent: it cannot be put down where it is.
    void setFaint(bool faint) { setOpacity(faint ? kFaintOpacity : 255); }

    static constexpr int kFaintOpacity = 100;

    /// 1 while the striker is being placed, and passes through the discs; otherwise 0.
    float placingFactor = 0;
};
