#pragma once

#include <string>

#include "Match/Board/PieceSprite.h"
#include "carrom/table/Collider.h"
#include "engine/core/Strings.h"

class Disk : public PieceSprite {
public:
    static constexpr float LINEAR_DAMPING = 2.2f;
    static constexpr float POWDER_LINEAR_DAMPING = 1.2f;
    static constexpr float FIRST_TURN_DAMPING_DELTA = 4.0f;
    static constexpr float ANGULAR_DAMPING = 0.01f;
    static constexpr float MASS = 2.5f;
    static constexpr float RESTITUTION = 0.6f;

    static std::string pictureOf(DiskType type) {
        return engine::format("disk_%i.png", static_cast<int>(type));
    }

    explicit Disk(Piece piece)
        : PieceSprite(pictureOf(piece.type), MASS, RESTITUTION, ANGULAR_DAMPING),
          diskType(piece.type),
          diskId(piece.id) {
        setTag(TAG_DISK);
    }

    Piece piece() const { return {diskId, diskType}; }

    const DiskType diskType;
    const int diskId;
};
