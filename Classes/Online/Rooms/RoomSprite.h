#pragma once

#include "engine/scene/Sprite.h"

struct Room;

/// A room's card in the chooser. Its tag is the room's id.
class RoomSprite : public engine::Sprite {
public:
    explicit RoomSprite(const Room& room);

private:
    void setPrice(const Room& room);
    void setNoBackshotsAllowed(bool allowed);
    void createNoBackshotsAllowedLabel();
};
