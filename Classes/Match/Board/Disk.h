/*
 * Joins a disc's picture to its identity, so that whoever holds the sprite can ask which piece it
 * is.
 */
#pragma once

#include <string>

#include "Match/Board/PieceSprite.h"
#include "carrom/table/Collider.h"
#include "carrom/table/PiecePhysics.h"
#include "engine/core/Strings.h"

class Disk : public PieceSprite, public DiskPhysics {
public:
    /* Static, so that `Table` can measure the picture before any disc exists. A type of value 2
       gives `disk_2.png`. */
    static std::string pictureOf(DiskType type) {
        return engine::format("disk_%i.png", static_cast<int>(type));
    }

    Disk(Piece piece, engine::PhysicsBody& body)
        : PieceSprite(pictureOf(piece.type), body), diskType(piece.type), diskId(piece.id) {
        setTag(TAG_DISK);
    }

    Piece piece() const { return {diskId, diskType}; }

    const DiskType diskType;
    const int diskId;
};
